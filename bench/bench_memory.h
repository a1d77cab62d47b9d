// The process's resident memory and its peak, from the kernel's accounts, for the
// benchmarks that report how much memory a step takes.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace benchmemory {

// A field of /proc/self/status in bytes (VmRSS: resident now, VmHWM: the peak).
inline size_t StatusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        size_t kb = 0;
        if (key == field && in >> kb) return kb * 1024;
        std::getline(in, key);
    }
    return 0;
}

// Starts the peak again from what is resident now.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace benchmemory
