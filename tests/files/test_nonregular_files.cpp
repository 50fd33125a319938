// A FIFO, socket, device or directory named like a game file is as unreadable, and never blocks the program.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "files/data_files.h"
#include "files/saved_files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

namespace fs = std::filesystem;
using testing::run_in_child;
using testing::TempDir;

enum class Kind { fifo, socket, directory, null_device, zero_device };

struct KindCase {
    Kind kind;
    const char* what;
};

constexpr KindCase special_kinds[] = {
    {Kind::fifo, "FIFO"},
    {Kind::socket, "socket"},
    {Kind::directory, "directory"},
    {Kind::null_device, "link to /dev/null"},
    {Kind::zero_device, "link to /dev/zero"},
};

bool make_special(Kind kind, const fs::path& path) {
    switch (kind) {
        case Kind::fifo: return mkfifo(path.c_str(), 0666) == 0;
        case Kind::socket: {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (fd < 0 || path.string().size() >= sizeof address.sun_path) return false;
            std::strcpy(address.sun_path, path.c_str());
            const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            return bound;
        }
        case Kind::directory: return fs::create_directory(path);
        case Kind::null_device: fs::create_symlink("/dev/null", path); return true;
        case Kind::zero_device: fs::create_symlink("/dev/zero", path); return true;
    }
    return false;
}

fs::file_type type_of(const fs::path& path) { return fs::symlink_status(path).type(); }

// Every way the program reads (and saves) a game file, on a special file in
// the place of each kind of game file: each fails as for an unreadable file,
// at once. A child per case, so that a call that blocks fails the case on
// the alarm instead of hanging the run.
TEST(SpecialFiles, AreUnreadableAndNeverBlock) {
    for (const KindCase& c : special_kinds) {
        TempDir dir;
        for (const char* name : {"MOLVERIK.EXE", "SAVELMA.QRD", "3.PUH", "hiscore.qrd"}) {
            ASSERT_TRUE(make_special(c.kind, dir.path() / name)) << c.what;
        }
        const fs::file_type made = type_of(dir.path() / "hiscore.qrd");
        set_data_dir(dir.path().c_str());
        const int failures = run_in_child(
            [] {
                int failed = 0;
                if (load_data_file("molverik.exe", std::size_t{1} << 20)) failed |= 1;
                if (load_data_file("savelma.qrd", std::size_t{5} << 20)) failed |= 2;
                if (open_data_file("3.puh", "rb") != nullptr) failed |= 4;
                if (open_saved_file("hiscore.qrd") != nullptr) failed |= 8;
                if (save_data_file("hiscore.qrd", std::vector<std::uint8_t>{'x'})) failed |= 16;
                return failed;
            },
            10);
        set_data_dir(nullptr);
        EXPECT_EQ(failures, 0) << c.what << " (-1: blocked; bits: 1 executable, 2 module, 4 speech, "
                               << "8 reading the table, 16 saving it)";
        EXPECT_EQ(type_of(dir.path() / "hiscore.qrd"), made) << c.what << ": a failed save changes nothing";
    }
}

// The exact name is taken only when it is a file that can be read; a
// special file there is still found by the directory scan, as an unreadable
// file is, so the game directory is recognised and the reading fails later.
TEST(SpecialFiles, AreFoundByName) {
    TempDir dir;
    ASSERT_TRUE(make_special(Kind::fifo, dir.path() / "MOLVERIK.EXE"));
    char path[path_capacity];
    const int found = run_in_child([&] { return find_file_ci(dir.prefix().c_str(), "MOLVERIK.EXE", path); }, 10);
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace molverik
