// One writer or several readers of a folder's saved files at a time, across processes.
#pragma once

#include <cstdint>

namespace molverik {

enum class LockKind { shared, exclusive };

// How long a lock is waited for before the caller goes on without it: a
// save is never lost to a lock that another program holds for ever.
inline constexpr int lock_wait_ms = 3000;

// A lock on a folder, held until it is destroyed; empty when it could not be
// had in time or the system offers none there.
class FolderLock {
public:
    FolderLock() = default;
    explicit FolderLock(std::intptr_t handle) : handle_(handle) {}
    FolderLock(FolderLock&& other) noexcept : handle_(other.handle_) { other.handle_ = no_handle; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    bool held() const { return handle_ != no_handle; }

    static constexpr std::intptr_t no_handle = -1;

private:
    std::intptr_t handle_ = no_handle;
};

// The lock of the folder `dir_prefix` (empty: the working directory), waited
// for up to lock_wait_ms. In the browser it is the page's lock across tabs,
// and while it is held the folder holds what the browser's store holds.
FolderLock lock_folder(const char* dir_prefix, LockKind kind);

// The system's part, one source per system: its release, and on the desktops
// one try at the lock, which lock_folder repeats (the browser waits for its
// lock in lock_folder). try_lock_folder gives busy while another process
// holds it.
enum class TryLock { locked, busy, unavailable };
TryLock try_lock_folder(const char* dir_prefix, LockKind kind, std::intptr_t* handle);
void release_folder_lock(std::intptr_t handle);

}  // namespace molverik
