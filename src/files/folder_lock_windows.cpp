// A folder's lock on Windows: LockFileEx on a hidden lock file in the folder, which is made once and never replaced.
#include <windows.h>

#include <string>

#include "files/folder_lock.h"
#include "files/native_files.h"
#include "files/utf16.h"

namespace molverik {

namespace {

constexpr char lock_file_name[] = ".molverik.lock";

}  // namespace

TryLock try_lock_folder(const char* dir_prefix, LockKind kind, std::intptr_t* handle) {
    std::string path = dir_prefix[0] != '\0' ? dir_prefix : ".\\";
    if (path.back() != '/' && path.back() != '\\') path += '\\';
    const std::wstring wide = native_path((path + lock_file_name).c_str());
    if (wide.empty()) return TryLock::unavailable;
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    // In a folder that cannot be written a lock file made by someone who
    // could is still good to lock.
    if (file == INVALID_HANDLE_VALUE) {
        file = CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) return TryLock::unavailable;
    OVERLAPPED at{};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(file, flags, 0, 1, 0, &at)) {
        *handle = reinterpret_cast<std::intptr_t>(file);
        return TryLock::locked;
    }
    const DWORD error = GetLastError();
    CloseHandle(file);
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? TryLock::busy : TryLock::unavailable;
}

void release_folder_lock(std::intptr_t handle) {
    // Closing the handle also ends its locks.
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace molverik
