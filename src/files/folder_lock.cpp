// One writer or several readers of a folder's saved files at a time: the bounded wait, the same on every desktop system.
#include "files/folder_lock.h"

#include <chrono>
#include <thread>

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

FolderLock lock_folder(const char* dir_prefix, LockKind kind) {
    // Polled: a blocking wait cannot be bounded on every system, and a save
    // holds the lock for a few milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lock_wait_ms);
    for (;;) {
        std::intptr_t handle = FolderLock::no_handle;
        switch (try_lock_folder(dir_prefix, kind, &handle)) {
            case TryLock::locked: return FolderLock(handle);
            case TryLock::unavailable: return {};
            case TryLock::busy: break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace molverik
