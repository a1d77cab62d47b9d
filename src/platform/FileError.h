// The file error raised by file operations that the calling command reports.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/FileProblem.h"

class CFileException : public std::runtime_error {
public:
    CFileException(const std::string& path, const std::string& what, FileProblem problem = {})
        : std::runtime_error(what), path_(path), problem_(problem) {}
    const std::string& path() const { return path_; }
    // Why the file could not be opened, read or written, where a call said so.
    const FileProblem& problem() const { return problem_; }

private:
    std::string path_;
    FileProblem problem_;
};
