// A folder's lock on Linux: flock on the folder itself, which is never replaced and opens for reading even where it cannot be written.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "files/folder_lock.h"

namespace molverik {

TryLock try_lock_folder(const char* dir_prefix, LockKind kind, std::intptr_t* handle) {
    const int fd = open(dir_prefix[0] != '\0' ? dir_prefix : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return TryLock::unavailable;
    if (flock(fd, (kind == LockKind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
        *handle = fd;
        return TryLock::locked;
    }
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK || error == EINTR ? TryLock::busy : TryLock::unavailable;
}

void release_folder_lock(std::intptr_t handle) { close(static_cast<int>(handle)); }

}  // namespace molverik
