// A folder's lock waited for on the desktops: the system's one try, again and again up to the bound.
#include <chrono>
#include <thread>

#include "files/folder_lock.h"

namespace molverik {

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
