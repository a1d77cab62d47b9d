// Why a file could not be read or written, kept beside a failure so that its message
// can say it: the program's boxes in its own words, the headless runners in short
// English ones.
#pragma once

#include <cstdint>
#include <string>

struct FileProblem {
    enum Kind {
        None,
        Missing,       // no such file, or a folder on the way is missing
        NotRegular,    // a device, a named pipe or a socket: nothing a picture is read from or saved to
        Folder,        // a folder where a file was named
        TooLarge,      // larger than a file of its kind can be (size and limit say how much, when known)
        NoPermission,  // the file or its folder may not be read or written
        NameTooLong,   // the name, or a part of it, passes the file system's limit
        NoSpace,       // the disk (or the user's quota) is full
        ReadOnly,      // a file system mounted read-only
        NotAPicture,   // its first bytes begin no picture format the readers know
        OutOfMemory,   // its contents did not fit in memory
        Other,         // any other error: `error` says which
    };
    Kind kind = None;
    int error = 0;  // the errno it came from, 0 when it came from no call
    // TooLarge: the file's size and the most a file of its kind may have, in bytes
    // (0 when not known).
    uint64_t size = 0;
    uint64_t limit = 0;

    explicit operator bool() const { return kind != None; }
};

// The problem an errno value names; None for 0.
FileProblem FileProblemOf(int error);

// A sentence in the program's words, such as "ファイル名が長すぎます。"; empty for None.
std::string FileProblemText(const FileProblem& problem);

// A few English words for the headless runners, such as "name too long"; empty for None.
std::string FileProblemWords(const FileProblem& problem);

// A failure's message for the program's boxes: `first` (what failed), then the reason
// and the file on lines of their own; `first` alone when the problem is None, the
// failure then being none of the file's (a cancel, a picture the format cannot hold).
std::string FileProblemMessage(const std::string& first, const FileProblem& problem, const std::string& path);
