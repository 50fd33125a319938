// Saving the high-score table: the old file replaced whole or left as it was, nothing left beside it, on every system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/data_files.h"
#include "files/native_files.h"
#include "files/replace_file.h"
#include "files/saved_files.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <thread>

#include "files/utf16.h"
#endif

namespace molverik {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::entry_names;
using testing::utf8_path;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// A path of any length for the test's own file calls: on Windows the long
// form, as the program's own calls make it.
std::filesystem::path long_form(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(native_path(utf8.c_str()));
#else
    return utf8_path(utf8);
#endif
}

// The first line of the table as the program reads it, by the name in
// another letter case; "<none>" without one.
std::string first_saved_line() {
    std::FILE* file = open_saved_file("HISCORE.QRD");
    if (file == nullptr) return "<none>";
    char line[16] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    return read ? line : "<none>";
}

class SaveDataFile : public ::testing::Test {
protected:
    void SetUp() override {
        set_data_dir(dir.prefix().c_str());
        set_save_dir(nullptr);
        set_player_saves_dir(nullptr);
    }
    TempDir dir;
};

TEST_F(SaveDataFile, ReplaceOrCreateLeavesOnlyTheTable) {
    struct Case {
        const char* existing;  // file on disk before the save, or null
        const char* expected;  // the only name afterwards
    };
    const Case cases[] = {
        {nullptr, "hiscore.qrd"},        // made under the name as the game spells it
        {"hiscore.qrd", "hiscore.qrd"},  // replaced
        {"HISCORE.QRD", "HISCORE.QRD"},  // replaced in its own letter case
        {"HiScore.Qrd", "HiScore.Qrd"},
    };
    std::vector<std::uint8_t> table(70000);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
    for (const Case& c : cases) {
        TempDir game;
        set_data_dir(game.prefix().c_str());
        if (c.existing != nullptr)
            game.write(c.existing, "Kaahari\r\n600\r\n and more old lines than the new table\r\n");
        ASSERT_TRUE(save_data_file("hiscore.qrd", table)) << (c.existing ? c.existing : "none");
        EXPECT_EQ(entry_names(game.path()), std::vector<std::string>({c.expected}));
        EXPECT_EQ(read_file(game.path() / c.expected), table);
    }
}

TEST_F(SaveDataFile, FolderNamedWithUmlautsAndSpaces) {
    const std::string game = dir.prefix() + "Peli\xC3\xA4 ja \xC3\xB6ljy/";
    std::filesystem::create_directory(utf8_path(game));
    set_data_dir(game.c_str());
    ASSERT_TRUE(save_data_file("hiscore.qrd", bytes_of("Ensi\r\n1\r\n")));
    ASSERT_TRUE(save_data_file("hiscore.qrd", bytes_of("Toka\r\n2\r\n")));
    EXPECT_EQ(entry_names(utf8_path(game)), std::vector<std::string>({"hiscore.qrd"}));
    EXPECT_EQ(first_saved_line(), "Toka\r\n");
}

TEST_F(SaveDataFile, WhatCannotBeWrittenStaysAsItWas) {
    // A folder where the table should be: nothing written, nothing beside it.
    std::filesystem::create_directory(dir.path() / "HISCORE.QRD");
    EXPECT_FALSE(save_data_file("hiscore.qrd", bytes_of("new")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "HISCORE.QRD"));
    EXPECT_EQ(entry_names(dir.path()), std::vector<std::string>({"HISCORE.QRD"}));
    // A folder that does not exist.
    set_data_dir((dir.prefix() + "missing").c_str());
    EXPECT_FALSE(save_data_file("hiscore.qrd", bytes_of("new")));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST_F(SaveDataFile, AReadOnlyTableLosesTheEntryAndKeepsItsBytes) {
    const auto file = dir.write("HISCORE.QRD", "Kaahari\r\n600\r\n");
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // A user allowed to write anyway (root) would rightly save.
    if (std::ofstream(file, std::ios::app)) GTEST_SKIP() << "read-only files are writable for this user";
    EXPECT_FALSE(save_data_file("hiscore.qrd", bytes_of("new")));
    EXPECT_EQ(read_file(file), bytes_of("Kaahari\r\n600\r\n"));
    EXPECT_EQ(entry_names(dir.path()), std::vector<std::string>({"HISCORE.QRD"}));
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST_F(SaveDataFile, AFileLeftByASaveThatDiedIsRemovedByTheNext) {
    dir.write("hiscore.qrd", "old");
    // No process has this number (above Linux's largest, not a multiple of 4
    // as Windows' are): the save that made the file is gone.
    dir.write(".hiscore.qrd.molverik-4194305", "half a table");
    ASSERT_TRUE(replace_file((dir.prefix() + "hiscore.qrd").c_str(), bytes_of("new")));
    EXPECT_EQ(entry_names(dir.path()), std::vector<std::string>({"hiscore.qrd"}));
    EXPECT_EQ(read_file(dir.path() / "hiscore.qrd"), bytes_of("new"));
}

// The folder that takes the table of a game folder that cannot be written:
// named after the game folder, told apart from others of that name, and
// the same however the game folder is spelt.
TEST(FallbackSaveDir, NamesTheGameFolderAndTellsFoldersOfOneNameApart) {
    TempDir top;
    const std::string name = "Peli \xC3\xA4";
    const std::string a = top.prefix() + "a/" + name;
    const std::string b = top.prefix() + "b/" + name;
    std::filesystem::create_directories(utf8_path(a));
    std::filesystem::create_directories(utf8_path(b));
    const std::string player = top.prefix() + "player";
    const auto fallback = [&](const std::string& game) { return fallback_save_dir(game.c_str(), player.c_str()); };

    const std::string in_a = fallback(a + "/");
    ASSERT_EQ(in_a.rfind(player + "/" + name + "-", 0), 0u) << in_a;
    EXPECT_EQ(in_a.size(), player.size() + 1 + name.size() + 1 + 8 + 1) << "a hash of 8 digits, then the separator";
    EXPECT_EQ(in_a.back(), '/');
    EXPECT_NE(fallback(b + "/"), in_a);
    for (const std::string& same : {a, top.prefix() + "a/./" + name + "/", top.prefix() + "b/../a/" + name}) {
        EXPECT_EQ(fallback(same), in_a) << same;
    }
#ifdef _WIN32
    std::string upper = a;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    EXPECT_EQ(fallback(upper), in_a) << "Windows names ignore case";
#endif
    EXPECT_EQ(fallback(top.prefix() + "missing/"), "");
    EXPECT_EQ(fallback_save_dir((a + "/").c_str(), ""), "");
}

// A table that cannot be written where it lies goes to that folder, made
// when missing, and from then on the table is read and kept there.
TEST_F(SaveDataFile, WhatCannotBeWrittenGoesToThePlayersFolder) {
    TempDir player_root;
    const std::string player = player_root.prefix() + "AppData \xC3\xA4/molverik";
    std::filesystem::create_directory(dir.path() / "HISCORE.QRD");
    set_player_saves_dir(player.c_str());
    EXPECT_EQ(open_saved_file("hiscore.qrd"), nullptr);
    ASSERT_TRUE(save_data_file("hiscore.qrd", bytes_of("Eka\r\n1\r\n")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "HISCORE.QRD")) << "the game folder is left as it was";
    const std::string fallback = fallback_save_dir(data_dir, player.c_str());
    EXPECT_EQ(read_file(utf8_path(fallback + "hiscore.qrd")), bytes_of("Eka\r\n1\r\n"));

    EXPECT_EQ(first_saved_line(), "Eka\r\n");
    // Kept there, even once the game folder could take it again.
    std::filesystem::remove(dir.path() / "HISCORE.QRD");
    ASSERT_TRUE(save_data_file("hiscore.qrd", bytes_of("Toka\r\n2\r\n")));
    EXPECT_EQ(read_file(utf8_path(fallback + "hiscore.qrd")), bytes_of("Toka\r\n2\r\n"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    set_player_saves_dir(nullptr);
}

// A game folder deeper than the old limit of 260 characters: its files are
// found, read and saved as anywhere else.
TEST(LongPaths, AGameFolderDeeperThan260Characters) {
    TempDir top;
    std::string game = top.prefix();
    while (game.size() < 300) game += "syvemm\xC3\xA4lle kansioon/";
    // Made through the same long form that the program uses on Windows.
    std::filesystem::create_directories(long_form(game));
    std::ofstream(long_form(game + "MOLVERIK.EXE"), std::ios::binary) << "exe";
    std::ofstream(long_form(game + "HISCORE.QRD"), std::ios::binary) << "Vanha\r\n1\r\n";
    set_data_dir(game.c_str());
    set_save_dir(nullptr);
    set_player_saves_dir(nullptr);
    EXPECT_EQ(load_data_file("molverik.exe", 100), bytes_of("exe"));
    EXPECT_EQ(first_saved_line(), "Vanha\r\n");
    ASSERT_TRUE(save_data_file("hiscore.qrd", bytes_of("Uusi\r\n2\r\n")));
    EXPECT_EQ(first_saved_line(), "Uusi\r\n");
    std::vector<std::string> names;
    DirectoryScan* scan = open_directory(game.c_str());
    ASSERT_NE(scan, nullptr);
    while (const char* entry = next_directory_entry(scan)) {
        if (entry[0] != '.') names.emplace_back(entry);
    }
    close_directory(scan);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>({"HISCORE.QRD", "MOLVERIK.EXE"})) << "nothing left beside the table";
    set_data_dir(nullptr);
}

#ifdef _WIN32

// Another program holds the table open and lets nobody write it (as an
// editor may): the save tries again for a moment, and where the program
// lets go in time the entry is written where it lies; where it does not,
// the entry goes to the player's folder as for a read-only folder.
class HeldTable : public SaveDataFile {
protected:
    // Holds the table for `ms` milliseconds from a thread, as another
    // process would; returns once it is held.
    void hold_for(int ms) {
        const std::wstring table = (dir.path() / "hiscore.qrd").wstring();
        std::atomic<bool> held{false};
        holder_ = std::thread([table, ms, &held] {
            const HANDLE file =
                CreateFileW(table.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            held = true;
            Sleep(static_cast<DWORD>(ms));
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        });
        while (!held) std::this_thread::yield();
    }
    void TearDown() override {
        if (holder_.joinable()) holder_.join();
        set_player_saves_dir(nullptr);
    }
    std::thread holder_;
};

TEST_F(HeldTable, LetGoInTimeTheEntryIsWrittenWhereItLies) {
    dir.write("hiscore.qrd", "Vanha\r\n1\r\n");
    hold_for(500);
    ASSERT_TRUE(save_data_file("hiscore.qrd", bytes_of("Uusi\r\n2\r\n")));
    holder_.join();
    EXPECT_EQ(read_file(dir.path() / "hiscore.qrd"), bytes_of("Uusi\r\n2\r\n"));
    EXPECT_EQ(entry_names(dir.path()), std::vector<std::string>({"hiscore.qrd"}));
}

TEST_F(HeldTable, HeldLongerTheEntryGoesToThePlayersFolder) {
    dir.write("hiscore.qrd", "Vanha\r\n1\r\n");
    TempDir player_root;
    const std::string player = player_root.prefix() + "molverik";
    set_player_saves_dir(player.c_str());
    hold_for(3500);
    ASSERT_TRUE(save_data_file("hiscore.qrd", bytes_of("Uusi\r\n2\r\n")));
    EXPECT_EQ(first_saved_line(), "Uusi\r\n") << "read from the player's folder from now on";
    holder_.join();
    EXPECT_EQ(read_file(dir.path() / "hiscore.qrd"), bytes_of("Vanha\r\n1\r\n"));
}

// A table with two names is rewritten where it lies. When that fails part
// way, the old table is put back: here the new one is written, but the
// file cannot be cut to its length while another program has it mapped.
TEST_F(SaveDataFile, ARewriteInPlaceThatFailsPartWayKeepsTheOldTable) {
    std::string old_table = "Vanha\r\n1\r\n";
    for (int i = 0; i < 20; ++i) old_table += "Pelaaja " + std::to_string(i) + "\r\n100\r\n";
    dir.write("hiscore.qrd", old_table);
    const std::wstring table = (dir.path() / "hiscore.qrd").wstring();
    ASSERT_TRUE(CreateHardLinkW((dir.path() / "scores.bak").wstring().c_str(), table.c_str(), nullptr));
    const HANDLE file = CreateFileW(table.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);

    EXPECT_FALSE(save_data_file("hiscore.qrd", bytes_of("Uusi\r\n2\r\n")));
    EXPECT_EQ(read_file(dir.path() / "hiscore.qrd"), bytes_of(old_table));
    EXPECT_EQ(read_file(dir.path() / "scores.bak"), bytes_of(old_table));

    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
    // Let go, the same save is written where it lies, under both names.
    ASSERT_TRUE(save_data_file("hiscore.qrd", bytes_of("Uusi\r\n2\r\n")));
    EXPECT_EQ(read_file(dir.path() / "scores.bak"), bytes_of("Uusi\r\n2\r\n"));
}

#endif

}  // namespace
}  // namespace molverik
