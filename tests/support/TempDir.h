// A fresh directory under the system temp folder for one test, removed with all it
// holds when the test ends; plus small whole-file helpers.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

class TempDir {
public:
    TempDir() {
        // The static counter numbers each folder within this process, and the process id tells
        // processes apart, so tests running at once get distinct folders.
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("sorvane_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Clears any leftover folder with the same name, so each test starts empty.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempDir() {
        // The error-code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // path("") gives the folder itself, with a trailing separator.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

inline std::vector<uint8_t> ReadAllBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Truncation makes the file hold exactly these bytes, even if it already existed.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
