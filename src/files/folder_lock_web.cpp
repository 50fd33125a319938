// A folder's lock in the browser: none yet, so a save goes on as it would without one; the page's own lock across tabs belongs here.
#include "files/folder_lock.h"

namespace molverik {

TryLock try_lock_folder(const char*, LockKind, std::intptr_t*) { return TryLock::unavailable; }

void release_folder_lock(std::intptr_t) {}

}  // namespace molverik
