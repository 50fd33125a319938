// Opening a game file for reading only when it is a plain file, on POSIX systems.
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace molverik {

namespace {

// A FIFO blocks an ordinary open until a writer comes: the file is opened
// without waiting and then asked what it is.
int open_regular_fd(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::FILE* open_regular_file(const char* path) {
    const int fd = open_regular_fd(path);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}

bool is_readable_regular_file(const char* path) {
    const int fd = open_regular_fd(path);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace molverik
