// The lock of a folder's saved files: one writer or many readers at a time, and a wait that ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "files/folder_lock.h"
#include "files/saved_files.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using testing::TempDir;

// What a second process would find: a try of its own, on a handle of its
// own (locks belong to the open file, so a thread of this process meets
// them as another process would).
TryLock try_once(const std::string& folder, LockKind kind) {
    std::intptr_t handle = FolderLock::no_handle;
    const TryLock result = try_lock_folder(folder.c_str(), kind, &handle);
    if (result == TryLock::locked) release_folder_lock(handle);
    return result;
}

TEST(FolderLocks, OneWriterOrManyReaders) {
    TempDir dir;
    const std::string folder = dir.prefix();
    {
        const FolderLock writer = lock_folder(folder.c_str(), LockKind::exclusive);
        ASSERT_TRUE(writer.held());
        EXPECT_EQ(try_once(folder, LockKind::exclusive), TryLock::busy);
        EXPECT_EQ(try_once(folder, LockKind::shared), TryLock::busy);
    }
    {
        const FolderLock reader = lock_folder(folder.c_str(), LockKind::shared);
        ASSERT_TRUE(reader.held());
        EXPECT_EQ(try_once(folder, LockKind::shared), TryLock::locked);
        EXPECT_EQ(try_once(folder, LockKind::exclusive), TryLock::busy);
    }
    EXPECT_EQ(try_once(folder, LockKind::exclusive), TryLock::locked) << "released with its owner";
    EXPECT_EQ(try_once(dir.prefix() + "missing/", LockKind::exclusive), TryLock::unavailable);
}

// A writer waits for the one before it, and takes the lock once it is let go.
TEST(FolderLocks, AWriterWaitsForTheOneBefore) {
    TempDir dir;
    const std::string folder = dir.prefix();
    std::atomic<bool> first_done{false};
    FolderLock first = lock_folder(folder.c_str(), LockKind::exclusive);
    ASSERT_TRUE(first.held());
    std::thread second([&] {
        const FolderLock lock = lock_folder(folder.c_str(), LockKind::exclusive);
        EXPECT_TRUE(lock.held());
        EXPECT_TRUE(first_done.load()) << "had the lock while the first writer held it";
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first_done = true;
    first = FolderLock();
    second.join();
}

// A lock held for ever (another program hung in a save) is not waited for
// for ever: the caller gets none and goes on.
TEST(FolderLocks, ALockHeldForEverIsGivenUp) {
    TempDir dir;
    const FolderLock hung = lock_folder(dir.prefix().c_str(), LockKind::exclusive);
    ASSERT_TRUE(hung.held());
    EXPECT_FALSE(lock_folder(dir.prefix().c_str(), LockKind::shared).held());
}

}  // namespace
}  // namespace molverik
