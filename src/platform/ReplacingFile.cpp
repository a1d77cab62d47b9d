#include "platform/ReplacingFile.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows in one name before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// The folder part of `name` with its slash; empty for a name in the current folder.
std::string FolderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// The text of the link `name`; false with errno set when it cannot be read.
bool ReadLink(const std::string& name, std::string& text) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = readlink(name.c_str(), buffer.data(), buffer.size());
        if (n < 0) return false;
        // A text that fills the buffer may have been cut short.
        if (size_t(n) < buffer.size()) {
            text.assign(buffer.data(), size_t(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Follows `name` through links to the name a save writes, which need not exist: a
// dangling link is saved through as a live one is, so realpath, which wants every name
// to exist, will not do. A relative link text is read from the link's own folder, as
// the kernel reads it. 0 with `st` describing the final name; ENOENT when that name is
// not there; another errno when the way cannot be followed (ELOOP for a loop).
int FollowLinks(std::string& name, struct stat& st) {
    for (int links = 0;; ++links) {
        if (lstat(name.c_str(), &st) != 0) return errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        if (links == kMaxLinks) return ELOOP;
        std::string text;
        if (!ReadLink(name, text)) return errno;
        name = text.starts_with('/') ? text : FolderOf(name) + text;
    }
}

// Why a target of this type, which is not a regular file, is not replaced.
FileProblem RefusalOf(mode_t mode) { return {S_ISDIR(mode) ? FileProblem::Folder : FileProblem::NotRegular, 0}; }

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target) : target_(target) {
    struct stat st {};
    const int found = FollowLinks(target_, st);
    if (found != 0 && found != ENOENT) {
        Fail(found);
        return;
    }
    // Renaming over a device, a pipe or a socket would put a file in its place (as root,
    // even over /dev/null); over a folder it fails only after the whole picture was
    // encoded. None of them is touched.
    if (found == 0 && !S_ISREG(st.st_mode)) {
        problem_ = RefusalOf(st.st_mode);
        return;
    }
    // The temporary's name is short and owes nothing to the target's: a target named
    // up to the folder's limit must still have room for it. It lies beside the final
    // name, not beside a link to it, so that the rename stays on one file system.
    const std::string folder = FolderOf(target_);
    // Saves may run on several threads at once.
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp_ = folder + ".sorvane-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
        fd = open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Fail(errno);
        return;
    }
    created_ = true;
    if (found == 0) fchmod(fd, st.st_mode & 07777);
    file_ = fdopen(fd, "w+b");
    if (!file_) {
        Fail(errno);
        close(fd);
    }
}

ReplacingFile::~ReplacingFile() {
    if (file_) std::fclose(file_);
    if (created_ && !committed_) unlink(temp_.c_str());
}

bool ReplacingFile::Commit() {
    std::FILE* f = file_;
    file_ = nullptr;
    // Synced before the rename: after a crash the name holds either the old file or
    // the whole new one.
    const bool written = std::fflush(f) == 0 && !std::ferror(f) && fsync(fileno(f)) == 0;
    if (!written) Fail(errno);
    const bool closed = std::fclose(f) == 0;
    if (!closed) Fail(errno);
    if (!written || !closed) return false;
    // What the target was when the save began is no promise for now: a pipe, a folder
    // or a link put in its place meanwhile is not replaced either.
    struct stat st {};
    if (lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        problem_ = RefusalOf(st.st_mode);
        return false;
    }
    committed_ = std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!committed_) Fail(errno);
    return committed_;
}

void ReplacingFile::WriteFailed() {
    const int error = errno;
    if (file_ && std::ferror(file_)) Fail(error);
}

void ReplacingFile::Fail(int error) {
    // The first failure is the cause; one that left no errno is taken for an
    // input/output error.
    if (!problem_) problem_ = FileProblemOf(error != 0 ? error : EIO);
}
