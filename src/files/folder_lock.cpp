// One writer or several readers of a folder's saved files at a time: the lock's handle, the same on every system.
#include "files/folder_lock.h"

namespace molverik {

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (held()) release_folder_lock(handle_);
        handle_ = other.handle_;
        other.handle_ = no_handle;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (held()) release_folder_lock(handle_);
}

}  // namespace molverik
