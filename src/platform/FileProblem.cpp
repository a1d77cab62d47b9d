/*
 * Maps a system error number to a FileProblem kind and turns a problem into text: a message from
 * the string resources, plain English words, or a full three-line message. FileProblemOf keeps the
 * error number, so the Other kind can fall back to the system's description of it. TooLarge alone
 * carries a size and a limit.
 */
#include "platform/FileProblem.h"

#include <cerrno>
#include <cstring>

#include "resources/Strings.h"

namespace {

// 6442450944 as "6,442,450,944".
std::string Grouped(uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it. For the ten
        // digits "6442450944", commas go before indexes 1, 4 and 7.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

FileProblem FileProblemOf(int error) {
    switch (error) {
    // No error gives an empty problem, and FileProblemMessage then shows only its first line.
    case 0: return {};
    case ENOENT:
    // A missing folder on the path reads the same as a missing file.
    case ENOTDIR: return {FileProblem::Missing, error};
    case EISDIR: return {FileProblem::Folder, error};
    case EFBIG:
    case EOVERFLOW: return {FileProblem::TooLarge, error};
    case EACCES:
    case EPERM: return {FileProblem::NoPermission, error};
    case ENAMETOOLONG: return {FileProblem::NameTooLong, error};
    case ENOMEM: return {FileProblem::OutOfMemory, error};
    case ENOSPC:
    case EDQUOT: return {FileProblem::NoSpace, error};
    case EROFS: return {FileProblem::ReadOnly, error};
    default: return {FileProblem::Other, error};
    }
}

std::string FileProblemText(const FileProblem& p) {
    switch (p.kind) {
    case FileProblem::None: return {};
    case FileProblem::Missing: return kMsgFileMissing;
    case FileProblem::NotRegular: return kMsgFileNotRegular;
    case FileProblem::Folder: return kMsgFileIsFolder;
    case FileProblem::TooLarge:
        // A zero limit means no limit is known, so the short text is used. Otherwise both numbers
        // are shown with thousands separators.
        if (p.limit == 0) return kMsgFileTooLarge;
        return kMsgFileTooLargeBytes + Grouped(p.size) + kMsgFileTooLargeLimit + Grouped(p.limit) +
               kMsgFileTooLargeEnd;
    case FileProblem::NoPermission: return kMsgFileNoPermission;
    case FileProblem::NameTooLong: return kMsgFileNameTooLong;
    case FileProblem::NoSpace: return kMsgFileNoSpace;
    case FileProblem::ReadOnly: return kMsgFileReadOnly;
    case FileProblem::NotAPicture: return kMsgFileNotAPicture;
    case FileProblem::OutOfMemory: return kMsgOutOfMemory;
    case FileProblem::Other: break;
    }
    // Other falls out of the switch and wraps the system's description of the saved error number
    // in the resource text.
    return kMsgFileOtherError + std::string(std::strerror(p.error)) + kMsgFileOtherErrorEnd;
}

std::string FileProblemWords(const FileProblem& p) {
    switch (p.kind) {
    case FileProblem::None: return {};
    case FileProblem::Missing: return "no such file";
    case FileProblem::NotRegular: return "not a regular file";
    case FileProblem::Folder: return "a folder, not a file";
    case FileProblem::TooLarge:
        if (p.limit == 0) return "too large";
        return "too large (" + std::to_string(p.size) + " bytes; a file of this picture needs at most " +
               std::to_string(p.limit) + ")";
    case FileProblem::NoPermission: return "no permission";
    case FileProblem::NameTooLong: return "name too long";
    case FileProblem::NoSpace: return "no space left";
    case FileProblem::ReadOnly: return "read-only file system";
    case FileProblem::NotAPicture: return "not a JPEG, PNG, TIFF or BMP file";
    case FileProblem::OutOfMemory: return "out of memory";
    case FileProblem::Other: break;
    }
    return std::strerror(p.error);
}

std::string FileProblemMessage(const std::string& first, const FileProblem& problem, const std::string& path) {
    // With a problem, the message is the first line, then the problem text, then the path.
    if (!problem) return first;
    return first + "\n" + FileProblemText(problem) + "\n" + path;
}
