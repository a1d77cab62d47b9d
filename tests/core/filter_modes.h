// Compute paths and thread counts for the effect tests: every path of a family that
// the processor has, at a few thread counts, put in force for a scope. The filter
// families share one path switch; the noise median has its own.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/filters/LinearFilters.h"
#include "effects/filters/NoiseKernels.h"

namespace effects_test {

// The two switches under one set of names, so that one mode type serves both.
inline bool PathAvailable(filters::FilterPath path) { return filters::FilterPathAvailable(path); }
inline bool SetPath(filters::FilterPath path) { return filters::SetFilterPath(path); }
inline std::string PathName(filters::FilterPath path) {
    const char* names[] = {"automatic", "plain", "avx512"};
    return names[int(path)];
}
inline bool PathAvailable(noise::MedianPath path) { return noise::MedianPathAvailable(path); }
inline bool SetPath(noise::MedianPath path) { return noise::SetMedianPath(path); }
inline std::string PathName(noise::MedianPath path) {
    const char* names[] = {"automatic", "plain", "sse2", "avx512"};
    return names[int(path)];
}

template <class Path>
struct PathMode {
    Path path;
    int threads;
    std::string Name() const { return PathName(path) + " path, " + std::to_string(threads) + " thread(s)"; }
};

// Each of `paths` that the processor has, at each thread count.
template <class Path>
std::vector<PathMode<Path>> PathModes(std::initializer_list<Path> paths, std::initializer_list<int> threads) {
    std::vector<PathMode<Path>> modes;
    for (Path path : paths)
        if (PathAvailable(path))
            for (int n : threads) modes.push_back({path, n});
    return modes;
}

// Puts a path and a thread count in force for a scope, then the defaults again.
template <class Path>
class InPathMode {
public:
    explicit InPathMode(const PathMode<Path>& m) {
        EXPECT_TRUE(SetPath(m.path));
        effect::SetParallelThreads(m.threads);
    }
    ~InPathMode() {
        SetPath(Path::Automatic);
        effect::SetParallelThreads(0);
    }
    InPathMode(const InPathMode&) = delete;
    InPathMode& operator=(const InPathMode&) = delete;
};

}  // namespace effects_test
