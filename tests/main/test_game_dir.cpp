// The command line and the order in which the game directory is searched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/data_files.h"
#include "main/game_dir.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using testing::ScopedCwd;
using testing::TempDir;

void put_game(const std::filesystem::path& dir, const char* exe = "MOLVERIK.EXE", const char* mod = "SAVELMA.QRD") {
    std::filesystem::create_directories(dir);
    for (const char* name : {exe, mod}) {
        std::FILE* f = std::fopen((dir / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
}

CommandLine parse(std::vector<std::string> args) {
    static std::vector<std::string> storage;
    static std::vector<char*> argv;
    storage = std::move(args);
    storage.insert(storage.begin(), "molverik");
    argv.clear();
    for (std::string& a : storage) argv.push_back(a.data());
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, LastDirectoryWinsAndSoundMenuStandsAnywhere) {
    struct Case { std::vector<std::string> args; const char* dir; bool menu; };
    const Case cases[] = {
        {{}, nullptr, false},
        {{"game"}, "game", false},
        {{"--sound-menu", "game"}, "game", true},
        {{"game", "--sound-menu"}, "game", true},
        {{"--sound-menu", "a", "--sound-menu", "b"}, "b", true},
        {{"first", "second"}, "second", false},
        {{""}, "", false},
        {{"--SOUND-MENU"}, "--SOUND-MENU", false},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        if (c.dir == nullptr) {
            EXPECT_EQ(line.directory, nullptr);
        } else {
            ASSERT_NE(line.directory, nullptr);
            EXPECT_STREQ(line.directory, c.dir);
        }
        EXPECT_EQ(line.sound_menu, c.menu);
    }
}

TEST(GameDir, NeedsBothTestFilesInAnyLetterCase) {
    TempDir root;
    put_game(root.path() / "upper");
    put_game(root.path() / "lower", "molverik.exe", "savelma.qrd");
    put_game(root.path() / "mixed", "Molverik.Exe", "SaVeLmA.qRd");
    std::filesystem::create_directories(root.path() / "half");
    root.write("half/MOLVERIK.EXE", "");
    for (const char* sub : {"upper", "lower", "mixed"}) {
        set_data_dir("");
        const std::string dir = (root.path() / sub).string();
        EXPECT_EQ(data_dir_has_game(dir.c_str()), 1) << sub;
        EXPECT_EQ(std::string(data_dir), dir + "/");
    }
    set_data_dir("");
    EXPECT_EQ(data_dir_has_game((root.path() / "half").c_str()), 0);
    EXPECT_STREQ(data_dir, "");
}

TEST(GameDir, TrailingSeparatorIsKept) {
    TempDir root;
    put_game(root.path() / "g");
    const std::string slash = (root.path() / "g").string() + "/";
    ASSERT_EQ(data_dir_has_game(slash.c_str()), 1);
    EXPECT_EQ(std::string(data_dir), slash);
    EXPECT_EQ(dir_has_file(nullptr, "nothing-here"), 0);
}

TEST(GameDir, BackslashEndedDirectoryGetsNoSlash) {
    // On Linux a trailing backslash is part of the directory's name.
    TempDir root;
    put_game(root.path() / "game\\");
    const std::string dir = (root.path() / "game\\").string();
    ASSERT_EQ(data_dir_has_game(dir.c_str()), 1);
    EXPECT_EQ(std::string(data_dir), dir);
}

// Each case puts the game in some of the five places; the first in the
// search order must win.
TEST(GameDir, SearchOrder) {
    enum Place { arg, cwd, base, data, resources };
    struct Case { std::vector<Place> holding; int winner; bool give_arg; };
    const Case cases[] = {
        {{arg, cwd, base, data, resources}, arg, true},
        {{cwd, base, data, resources}, cwd, true},
        {{base, data, resources}, base, true},
        {{data, resources}, data, false},
        {{resources}, resources, false},
        {{arg}, -1, false},
        {{}, -1, true},
    };
    for (const Case& c : cases) {
        TempDir root;
        const auto place_dir = [&](int p) {
            switch (p) {
                case arg: return root.path() / "arg";
                case cwd: return root.path() / "cwd";
                case base: return root.path() / "app" / "bin";
                case data: return root.path() / "app" / "bin" / "data";
                default: return root.path() / "app" / "Resources";
            }
        };
        for (int p = arg; p <= resources; ++p) std::filesystem::create_directories(place_dir(p));
        for (Place p : c.holding) put_game(place_dir(p));
        ScopedCwd in(place_dir(cwd));
        set_data_dir("");
        const std::string candidate = place_dir(arg).string();
        const std::string base_path = place_dir(base).string() + "/";
        const int ok = find_game_dir(c.give_arg ? candidate.c_str() : nullptr, base_path.c_str());
        if (c.winner < 0) {
            EXPECT_EQ(ok, 0);
            EXPECT_STREQ(data_dir, "");
            continue;
        }
        ASSERT_EQ(ok, 1);
        std::string expected;
        switch (c.winner) {
            case arg: expected = candidate + "/"; break;
            case cwd: expected = ""; break;
            case base: expected = base_path; break;
            case data: expected = base_path + "data/"; break;
            default: expected = base_path + "../Resources/"; break;
        }
        EXPECT_EQ(std::string(data_dir), expected) << "winner " << c.winner;
    }
}

TEST(GameDir, NullBasePathSkipsTheProgramDirectories) {
    TempDir root;
    std::filesystem::create_directories(root.path() / "cwd");
    ScopedCwd in(root.path() / "cwd");
    set_data_dir("");
    EXPECT_EQ(find_game_dir(nullptr, nullptr), 0);
    put_game(root.path() / "cwd");
    EXPECT_EQ(find_game_dir("/nonexistent-molverik", nullptr), 1);
    EXPECT_STREQ(data_dir, "");
}

}  // namespace
}  // namespace molverik
