// Writing a file so that a failure never destroys the file it would replace: the
// bytes go to a new file beside the target, which is renamed over the target only
// once everything was written and flushed to disk.
#pragma once

#include <cstdio>
#include <string>

#include "platform/FileProblem.h"

// The file a save writes first: a new file of a short name of its own beside the
// target (so any name the folder takes can be saved), with the target's
// permissions when it exists; a link as target is written through to the file it
// names, which is made when it does not exist, and the link is kept. Commit renames
// it over the target; otherwise it is removed when this goes away.
//
// Only a regular file is ever replaced: a target that is a device, a named pipe, a
// socket or a folder is refused before anything is made, and left as it was.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Null when the target was refused or the temporary could not be created.
    std::FILE* file() const { return file_; }

    // Flushes, syncs and renames over the target; false, leaving the target as it
    // was, when any step fails.
    bool Commit();

    // For a writer into file() that gave up: when the stream holds an error, errno
    // (still that of the failed write) becomes the problem; a writer that gave up
    // for reasons of its own leaves none.
    void WriteFailed();

    // Why the file could not be written; None while nothing failed.
    FileProblem problem() const { return problem_; }

private:
    void Fail(int error);

    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    bool created_ = false;
    bool committed_ = false;
    FileProblem problem_;
};
