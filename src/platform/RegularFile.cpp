#include "platform/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// -1 with errno and the problem set.
int Refused(int fd, int error, FileProblem::Kind kind, FileProblem* problem) {
    if (fd >= 0) close(fd);
    if (problem) *problem = kind == FileProblem::None ? FileProblemOf(error) : FileProblem{kind, error};
    errno = error;
    return -1;
}

}  // namespace

int OpenRegularFile(const std::string& path, FileProblem* problem) {
    if (problem) *problem = {};
    // Without O_NONBLOCK the open of a pipe waits for a writer; the type is then taken
    // from what was opened, so nothing can be swapped in between a look and the open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refused(-1, errno, FileProblem::None, problem);
    struct stat st {};
    if (fstat(fd, &st) != 0) return Refused(fd, errno, FileProblem::None, problem);
    if (S_ISDIR(st.st_mode)) return Refused(fd, EISDIR, FileProblem::Folder, problem);
    if (!S_ISREG(st.st_mode)) return Refused(fd, EINVAL, FileProblem::NotRegular, problem);
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Refused(fd, errno, FileProblem::None, problem);
    return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path, FileProblem* problem) {
    const int fd = OpenRegularFile(path, problem);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) Refused(fd, errno, FileProblem::None, problem);
    return file;
}
