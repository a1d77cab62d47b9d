// Writing a file so that a failure never destroys the file it would replace: the
// bytes go to a new file beside the target, which is renamed over the target only
// once everything was written and flushed to disk.
#pragma once

#include <cstdio>
#include <string>

// The file a save writes first: a new file of a short name of its own beside the
// target (so any name the folder takes can be saved), with the target's
// permissions when it exists; a link as target is written through to the file it
// names. Commit renames it over the target; otherwise it is removed when this goes
// away.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Null when the temporary could not be created.
    std::FILE* file() const { return file_; }

    // Flushes, syncs and renames over the target; false, leaving the target as it
    // was, when any step fails.
    bool Commit();

private:
    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    bool created_ = false;
    bool committed_ = false;
};
