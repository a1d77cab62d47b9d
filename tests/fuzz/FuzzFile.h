// The readers under fuzzing take a path: each input goes to a scratch file that lives
// as long as the process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

// Owns a scratch file under /tmp that its destructor removes; copying is deleted so two objects
// never remove the same path.
class ScratchFile {
public:
    ScratchFile() {
        char pattern[] = "/tmp/sorvane_fuzz_XXXXXX";
        // mkstemp rewrites the X's in place and creates the file, so the pattern must be a
        // writable array and is the real path once it succeeds.
        const int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        close(fd);
        path_ = pattern;
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }

    void Write(const uint8_t* data, size_t size) const {
        // Mode "wb" truncates, so each input fully replaces the last one; with size zero nothing
        // is written and the file is left empty.
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f) std::abort();
        if (size && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
    }
    std::vector<uint8_t> Read() const {
        std::vector<uint8_t> bytes;
        std::FILE* f = std::fopen(path_.c_str(), "rb");
        if (!f) std::abort();
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
        std::fclose(f);
        return bytes;
    }

private:
    std::string path_;
};
