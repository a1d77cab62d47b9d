#include "platform/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReplacingFile::ReplacingFile(const std::string& target) : target_(target) {
    // Replacing a link would cut it; write through to the file it names.
    struct stat st {};
    if (lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(target_.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
    }
    // The temporary's name is short and owes nothing to the target's: a target named
    // up to the folder's limit must still have room for it.
    const size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    // Saves may run on several threads at once.
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp_ = folder + ".sorvane-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
        fd = open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return;
    created_ = true;
    if (stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
    file_ = fdopen(fd, "w+b");
    if (!file_) close(fd);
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
    if (std::fclose(f) != 0 || !written) return false;
    committed_ = std::rename(temp_.c_str(), target_.c_str()) == 0;
    return committed_;
}
