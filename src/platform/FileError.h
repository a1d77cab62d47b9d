// The file error raised by file operations that the calling command reports.
#pragma once

#include <stdexcept>
#include <string>

class CFileException : public std::runtime_error {
public:
    CFileException(const std::string& path, const std::string& what)
        : std::runtime_error(what), path_(path) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
