// A folder's lock in the browser: the page's lock across the site's tabs, and the folder brought up to date from the browser's store while it is held.
#include <emscripten.h>

#include "files/folder_lock.h"

namespace molverik {

namespace {

// The game's stack waits in the browser's event loop until the page holds
// the lock (a handle above 0) or has given up on it after wait_ms (0). A
// page without the hook has no other tabs to keep apart.
// Formatting off: these blocks are JavaScript, which the C++ formatter mangles.
// clang-format off
EM_ASYNC_JS(int, page_lock_saved, (const char* dir, int exclusive, int wait_ms), {
    if (!Module["lockSaved"]) return 0;
    return Module["lockSaved"](UTF8ToString(dir), exclusive !== 0, wait_ms);
});

// The folder is the program's copy of what the page keeps in IndexedDB, and
// another tab may have saved since this one looked.
EM_ASYNC_JS(void, page_bring_saved, (const char* dir), {
    if (Module["bringSaved"]) await Module["bringSaved"](UTF8ToString(dir));
});

EM_JS(void, page_unlock_saved, (int handle), {
    if (Module["unlockSaved"]) Module["unlockSaved"](handle);
});
// clang-format on

}  // namespace

FolderLock lock_folder(const char* dir_prefix, LockKind kind) {
    const int handle = page_lock_saved(dir_prefix, kind == LockKind::exclusive ? 1 : 0, lock_wait_ms);
    // Brought in whether or not the lock was had: a save without it still
    // starts from the latest table.
    page_bring_saved(dir_prefix);
    return handle > 0 ? FolderLock(handle) : FolderLock();
}

void release_folder_lock(std::intptr_t handle) { page_unlock_saved(static_cast<int>(handle)); }

}  // namespace molverik
