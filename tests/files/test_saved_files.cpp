// Saving the high-score table where players share it, and a save killed part way through.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/data_files.h"
#include "files/saved_files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

namespace fs = std::filesystem;
using testing::entry_names;
using testing::Player;
using testing::read_file;
using testing::run_in_child;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

class SavedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        set_data_dir(dir_.path().c_str());
        set_save_dir(nullptr);
    }
    void TearDown() override {
        set_save_dir(nullptr);
        set_data_dir(nullptr);
    }
    TempDir dir_;
};

TEST_F(SavedFiles, SaveDirIsUsedWhenSetAndReadBackInAnyCase) {
    const fs::path saves = dir_.path() / "saves";
    fs::create_directory(saves);
    dir_.write("HISCORE.QRD", "game's own");
    set_save_dir(saves.c_str());
    EXPECT_STREQ(save_dir, (saves.string() + "/").c_str());
    EXPECT_EQ(open_saved_file("hiscore.qrd"), nullptr) << "the game directory's table is not the player's";

    ASSERT_TRUE(save_data_file("hiscore.qrd", text("first")));
    EXPECT_EQ(entry_names(saves), std::vector<std::string>{"hiscore.qrd"});
    fs::rename(saves / "hiscore.qrd", saves / "HiScore.QRD");
    ASSERT_TRUE(save_data_file("hiscore.qrd", text("second")));
    EXPECT_EQ(entry_names(saves), std::vector<std::string>{"HiScore.QRD"}) << "replaced in its own case";
    std::FILE* f = open_saved_file("hiscore.qrd");
    ASSERT_NE(f, nullptr);
    char got[16] = {};
    EXPECT_EQ(std::fread(got, 1, sizeof got, f), 6u);
    std::fclose(f);
    EXPECT_STREQ(got, "second");
    EXPECT_EQ(read_file(dir_.path() / "HISCORE.QRD"), text("game's own"));

    set_save_dir("");
    EXPECT_TRUE(save_data_file("hiscore.qrd", text("in data_dir")));
    EXPECT_EQ(read_file(dir_.path() / "HISCORE.QRD"), text("in data_dir"));
}

TEST_F(SavedFiles, AMissingDirectoryLosesTheSave) {
    set_save_dir((dir_.path() / "nowhere").c_str());
    EXPECT_FALSE(save_data_file("hiscore.qrd", text("x")));
    EXPECT_EQ(entry_names(dir_.path()), std::vector<std::string>{});
}

// Players sharing one table, each a user of their own. Every save must land
// in the shared file, which keeps its owner, group, mode and links.
class SharedTable : public ::testing::Test {
protected:
    static constexpr gid_t games = 4300;
    const Player alice{4301, 4301, {games}};
    const Player bob{4302, 4302, {games}};
    const Player root{0, 0, {}};

    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to play several users";
        // Every player must reach the directories below.
        fs::permissions(top_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    }

    fs::path make_dir(const char* name, mode_t mode, uid_t uid, gid_t gid) {
        const fs::path dir = top_.path() / name;
        fs::create_directory(dir);
        EXPECT_EQ(chown(dir.c_str(), uid, gid), 0);
        EXPECT_EQ(chmod(dir.c_str(), mode), 0);
        return dir;
    }

    fs::path make_table(const fs::path& file, mode_t mode, uid_t uid, gid_t gid) {
        top_.write(fs::relative(file, top_.path()).string(), "old table\r\n");
        EXPECT_EQ(chown(file.c_str(), uid, gid), 0);
        EXPECT_EQ(chmod(file.c_str(), mode), 0);
        return file;
    }

    // The player saves `bytes` as "hiscore.qrd" of `save_in`: 0 when saved.
    static int save_as(const Player& player, const fs::path& save_in, const Bytes& bytes, mode_t mask = 022) {
        return run_in_child(
            [&] {
                umask(mask);
                set_save_dir(save_in.c_str());
                return save_data_file("hiscore.qrd", bytes) ? 0 : 1;
            },
            30, &player);
    }

    TempDir top_;
};

struct Kept {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

Kept kept_of(const fs::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return {~0u, ~0u, 0};
    return {info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
}

void expect_kept(const fs::path& file, Kept want, const std::string& what) {
    const Kept got = kept_of(file);
    EXPECT_EQ(got.uid, want.uid) << what << ": owner";
    EXPECT_EQ(got.gid, want.gid) << what << ": group";
    EXPECT_EQ(got.mode, want.mode) << what << ": mode " << std::oct << got.mode;
}

// A sticky, world-writable directory: only the file's owner may rename
// over it, yet everyone may write it.
TEST_F(SharedTable, StickyWorldWritableDirectory) {
    const fs::path dir = make_dir("shared", 01777, 0, 0);
    const fs::path table = make_table(dir / "hiscore.qrd", 0666, alice.uid, alice.gid);
    for (const Player* player : {&bob, &alice, &bob}) {
        const Bytes entry = text("entry of " + std::to_string(player->uid) + "\r\n");
        ASSERT_EQ(save_as(*player, dir, entry), 0) << player->uid;
        EXPECT_EQ(read_file(table), entry) << player->uid;
        expect_kept(table, {alice.uid, alice.gid, 0666}, std::to_string(player->uid));
        EXPECT_EQ(entry_names(dir), std::vector<std::string>{"hiscore.qrd"}) << "no temporary file";
    }
}

// The way Unix games share scores: root's file and directory, writable by
// the group the players are in.
TEST_F(SharedTable, GroupWritableTableOfRoot) {
    const fs::path dir = make_dir("games", 0775, 0, games);
    const fs::path table = make_table(dir / "HISCORE.QRD", 0664, 0, games);
    for (const Player* player : {&alice, &bob, &alice}) {
        const Bytes entry = text("entry of " + std::to_string(player->uid) + "\r\n");
        ASSERT_EQ(save_as(*player, dir, entry), 0) << player->uid;
        EXPECT_EQ(read_file(table), entry) << player->uid;
        expect_kept(table, {0, games, 0664}, std::to_string(player->uid));
        EXPECT_EQ(entry_names(dir), std::vector<std::string>{"HISCORE.QRD"});
    }
}

// The player's own directory holds a link to the shared table.
TEST_F(SharedTable, SymbolicLinkToASharedTable) {
    const fs::path shared = make_dir("var", 0775, 0, games);
    const fs::path table = make_table(shared / "molverik.scores", 0664, 0, games);
    const fs::path home = make_dir("home", 0755, alice.uid, alice.gid);
    fs::create_symlink("../var/molverik.scores", home / "hiscore.qrd");
    for (const Player* player : {&alice, &root}) {
        const Bytes entry = text("through the link, " + std::to_string(player->uid) + "\r\n");
        ASSERT_EQ(save_as(*player, home, entry), 0) << player->uid;
        EXPECT_TRUE(fs::is_symlink(home / "hiscore.qrd"));
        EXPECT_EQ(read_file(table), entry);
        expect_kept(table, {0, games, 0664}, std::to_string(player->uid));
        EXPECT_EQ(entry_names(shared), std::vector<std::string>{"molverik.scores"});
        EXPECT_EQ(entry_names(home), std::vector<std::string>{"hiscore.qrd"});
    }
}

// A link to a table not yet made: the first save makes it where the link
// points, with the group of its set-group-id directory, and the next player
// of the group writes it too.
TEST_F(SharedTable, SymbolicLinkToATableNotYetMade) {
    const fs::path shared = make_dir("var", 02775, 0, games);
    const fs::path home = make_dir("home", 0755, 0, 0);
    fs::create_symlink(shared / "scores", home / "hiscore.qrd");
    ASSERT_EQ(save_as(alice, home, text("first\r\n"), 002), 0);
    EXPECT_TRUE(fs::is_symlink(home / "hiscore.qrd"));
    EXPECT_EQ(read_file(shared / "scores"), text("first\r\n"));
    expect_kept(shared / "scores", {alice.uid, games, 0664}, "made");
    ASSERT_EQ(save_as(bob, home, text("second\r\n")), 0);
    EXPECT_EQ(read_file(shared / "scores"), text("second\r\n"));
    expect_kept(shared / "scores", {alice.uid, games, 0664}, "kept");
    EXPECT_EQ(entry_names(shared), std::vector<std::string>{"scores"});
}

// Two names of one file: both see every entry, also root's, who could
// otherwise rename a new file over one of them.
TEST_F(SharedTable, HardLinkedTable) {
    const fs::path dir = make_dir("games", 0775, alice.uid, games);
    const fs::path table = make_table(dir / "hiscore.qrd", 0640, alice.uid, games);
    fs::create_hard_link(table, dir / "scores.bak");
    for (const Player* player : {&alice, &root}) {
        const Bytes entry = text("both names, " + std::to_string(player->uid) + "\r\n");
        ASSERT_EQ(save_as(*player, dir, entry), 0) << player->uid;
        EXPECT_EQ(read_file(dir / "scores.bak"), entry) << player->uid;
        EXPECT_EQ(fs::hard_link_count(table), 2u);
        expect_kept(table, {alice.uid, games, 0640}, std::to_string(player->uid));
        EXPECT_EQ(entry_names(dir), (std::vector<std::string>{"hiscore.qrd", "scores.bak"}));
    }
}

// A rewrite in place that fails part way, as on a full disk, puts the old
// table back: a failed save leaves the file as it was.
TEST_F(SharedTable, ARewriteInPlaceThatFailsPartWayKeepsTheOldTable) {
    const fs::path dir = make_dir("shared", 01777, 0, 0);
    const fs::path table = make_table(dir / "hiscore.qrd", 0666, alice.uid, alice.gid);
    const int saved = run_in_child(
        [&] {
            // Room for 20 bytes only: the first bytes land, the rest fail.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit small{20, 20};
            setrlimit(RLIMIT_FSIZE, &small);
            set_save_dir(dir.c_str());
            return save_data_file("hiscore.qrd", text(std::string(100, 'n') + "\r\n")) ? 0 : 1;
        },
        30, &bob);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(read_file(table), text("old table\r\n"));
    expect_kept(table, {alice.uid, alice.gid, 0666}, "kept");
}

// A player who may not write the file loses the entry, even where the
// directory would let a new file be renamed over it.
TEST_F(SharedTable, AReadOnlyTableInAWritableDirectoryIsKept) {
    const fs::path dir = make_dir("games", 0777, 0, games);
    const fs::path table = make_table(dir / "hiscore.qrd", 0644, 0, games);
    EXPECT_EQ(save_as(bob, dir, text("lost\r\n")), 1);
    EXPECT_EQ(read_file(table), text("old table\r\n"));
    EXPECT_EQ(entry_names(dir), std::vector<std::string>{"hiscore.qrd"});
}

// A game folder that cannot be written: each player's table goes to a
// folder of their own data folder instead, and is read from there on.
class ReadOnlyGame : public SharedTable {
protected:
    // In the child, as the player: two saves into the game folder `game`.
    // A bit for each check that fails, so that the exit status tells.
    static int two_saves(const fs::path& game, const fs::path& player_dir) {
        set_save_dir(nullptr);
        set_data_dir(game.c_str());
        set_player_saves_dir(player_dir.c_str());
        int failed = 0;
        if (saved_text() != "old table\r\n") failed |= 1;  // the first table is the game's own
        if (!save_data_file("hiscore.qrd", text("first\r\n"))) failed |= 2;
        if (saved_text() != "first\r\n") failed |= 4;
        if (!save_data_file("hiscore.qrd", text("second\r\n"))) failed |= 8;
        if (saved_text() != "second\r\n") failed |= 16;
        return failed;
    }

    static std::string saved_text() {
        std::FILE* file = open_saved_file("HISCORE.QRD");
        if (file == nullptr) return "<none>";
        char buffer[64] = {};
        const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
        return std::string(buffer, n);
    }

    // The game folder as it was, and the one table in the player's folder.
    void expect_kept_apart(const fs::path& game, const fs::path& table, const fs::path& player_dir) {
        EXPECT_EQ(read_file(table), text("old table\r\n"));
        EXPECT_EQ(entry_names(game), std::vector<std::string>{"hiscore.qrd"});
        const std::string fallback = fallback_save_dir((game.string() + "/").c_str(), player_dir.c_str());
        ASSERT_FALSE(fallback.empty());
        EXPECT_EQ(fallback.rfind(player_dir.string() + "/" + game.filename().string() + "-", 0), 0u) << fallback;
        EXPECT_EQ(entry_names(player_dir), std::vector<std::string>{fs::path(fallback).parent_path().filename()});
        EXPECT_EQ(read_file(fs::path(fallback) / "hiscore.qrd"), text("second\r\n"));
    }

    fs::path player_dir_of(const Player& player, const char* name) {
        const fs::path dir = make_dir(name, 0700, player.uid, player.gid);
        return dir / "molverik";  // made by the save, as on a first start
    }
};

// A folder the player may read but not write, as Program Files or a
// folder shared by another user.
TEST_F(ReadOnlyGame, AFolderThePlayerCannotWrite) {
    const fs::path game = make_dir("peli", 0755, 0, 0);
    const fs::path table = make_table(game / "hiscore.qrd", 0644, 0, 0);
    const fs::path player_dir = player_dir_of(bob, "bob");
    EXPECT_EQ(run_in_child([&] { return two_saves(game, player_dir); }, 30, &bob), 0)
        << "1: first table, 2: first save, 4: its table, 8: second save, 16: its table";
    expect_kept_apart(game, table, player_dir);
}

// A read-only medium (a CD, a read-only mount) stops even root.
TEST_F(ReadOnlyGame, AReadOnlyMedium) {
    const fs::path game = make_dir("levy", 0755, 0, 0);
    const fs::path table = make_table(game / "hiscore.qrd", 0644, 0, 0);
    const fs::path player_dir = player_dir_of(root, "root");
    constexpr int no_mount = 77;
    const int result = run_in_child(
        [&] {
            // A mount of this child's own, seen by nothing else.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(game.c_str(), game.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                mount(nullptr, game.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                return no_mount;
            }
            return two_saves(game, player_dir);
        },
        30);
    if (result == no_mount) GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(result, 0) << "1: first table, 2: first save, 4: its table, 8: second save, 16: its table";
    expect_kept_apart(game, table, player_dir);
}

// Two read-only folders of one name keep a table each.
TEST_F(ReadOnlyGame, TwoFoldersOfOneNameKeepTwoTables) {
    make_dir("a", 0755, 0, 0);
    make_dir("b", 0755, 0, 0);
    const fs::path first = make_dir("a/Peli", 0755, 0, 0);
    const fs::path second = make_dir("b/Peli", 0755, 0, 0);
    make_table(first / "hiscore.qrd", 0644, 0, 0);
    make_table(second / "hiscore.qrd", 0644, 0, 0);
    const fs::path player_dir = player_dir_of(bob, "bob");
    const auto save_into = [&](const fs::path& game, const char* entry) {
        return run_in_child(
            [&] {
                set_data_dir(game.c_str());
                set_player_saves_dir(player_dir.c_str());
                return save_data_file("hiscore.qrd", text(entry)) ? 0 : 1;
            },
            30, &bob);
    };
    ASSERT_EQ(save_into(first, "in a\r\n"), 0);
    ASSERT_EQ(save_into(second, "in b\r\n"), 0);
    const std::string a = fallback_save_dir((first.string() + "/").c_str(), player_dir.c_str());
    const std::string b = fallback_save_dir((second.string() + "/").c_str(), player_dir.c_str());
    EXPECT_NE(a, b);
    EXPECT_EQ(read_file(fs::path(a) / "hiscore.qrd"), text("in a\r\n"));
    EXPECT_EQ(read_file(fs::path(b) / "hiscore.qrd"), text("in b\r\n"));
    EXPECT_EQ(entry_names(player_dir).size(), 2u);
}

// A save killed at any point leaves the whole old table or the whole new
// one, never a torn or empty file; the next save clears what it left.
TEST_F(SavedFiles, ASaveKilledAtRandomLeavesOneWholeTable) {
    std::string old_text;
    std::string new_text;
    for (int i = 0; i < 400; ++i) {
        old_text += "Vanha pelaaja " + std::to_string(i) + "\r\n";
        new_text += "Uusi " + std::to_string(i * 7) + "\r\n";
    }
    const Bytes old_table = text(old_text);
    const Bytes new_table = text(new_text);
    const fs::path table = dir_.path() / "hiscore.qrd";

    // The kill points spread over about twice what one save takes here.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(save_data_file("hiscore.qrd", new_table));
    const auto one_save =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    const unsigned seed = std::random_device{}();
    std::printf("seed %u, one save %lld us\n", seed, static_cast<long long>(one_save));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long long> delay(0, 2 * one_save + 50);

    int old_kept = 0;
    int new_kept = 0;
    for (int round = 0; round < 300; ++round) {
        // Every fourth round starts without a table: then none, or the new one.
        const bool fresh = round % 4 == 3;
        if (fresh) {
            fs::remove(table);
        } else {
            ASSERT_TRUE(save_data_file("hiscore.qrd", old_table));
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(save_data_file("hiscore.qrd", new_table) ? 0 : 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const Bytes now = read_file(table);
        const bool whole_old = fresh ? !fs::exists(table) : now == old_table;
        ASSERT_TRUE(whole_old || now == new_table)
            << "round " << round << " (seed " << seed << "): " << now.size() << " bytes";
        (now == new_table ? new_kept : old_kept) += 1;
    }
    std::printf("old table kept %d times, new one %d times\n", old_kept, new_kept);
    ASSERT_TRUE(save_data_file("hiscore.qrd", old_table));
    EXPECT_EQ(entry_names(dir_.path()), std::vector<std::string>{"hiscore.qrd"});
}

// What a killed save leaves is removed only once its process is gone;
// another player's save in progress and files of other names stay.
TEST_F(SavedFiles, OnlyLeftoversOfEndedSavesAreRemoved) {
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string gone = ".hiscore.qrd.molverik-" + std::to_string(ended);
    const std::string running = ".hiscore.qrd.molverik-" + std::to_string(getppid());
    dir_.write(gone, "half a tab");
    dir_.write(running, "being written");
    dir_.write(".hiscore.qrd.molverik-12x", "not ours");
    dir_.write(".scores.molverik-" + std::to_string(ended), "another file's");
    ASSERT_TRUE(save_data_file("hiscore.qrd", text("table")));
    std::vector<std::string> left = {".hiscore.qrd.molverik-12x", running, ".scores.molverik-" + std::to_string(ended),
                                     "hiscore.qrd"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(entry_names(dir_.path()), left);
    EXPECT_EQ(read_file(dir_.path() / "hiscore.qrd"), text("table"));
}

}  // namespace
}  // namespace molverik
