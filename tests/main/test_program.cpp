// The real program, started the way a user starts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using testing::CommandRun;
using testing::quoted;
namespace fs = std::filesystem;

// A player with a home of their own under `root`, so that nothing of the
// machine's own user is searched.
struct Player {
    testing::TempDir root;
    fs::path home = root.path() / "home";
    fs::path data_home = root.path() / "xdg";
    fs::path data_dir = data_home / "molverik";
    Player() { fs::create_directories(home); }
    std::string env() const {
        return "HOME=" + quoted(home) + " XDG_DATA_HOME=" + quoted(data_home) +
               " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    }
};

// Runs `program` in `dir` headless and collects its standard error.
CommandRun run_program(const Player& player, const fs::path& dir, const std::string& args,
                       const fs::path& program = MOLVERIK_BINARY) {
    return testing::run_command("cd " + quoted(dir) + " && " + player.env() + quoted(program) + " " + args);
}

void put_files(const fs::path& dir, std::initializer_list<const char*> names) {
    fs::create_directories(dir);
    for (const char* name : names) {
        std::FILE* f = std::fopen((dir / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
}

std::string not_found(const Player& player) {
    const std::string base = fs::canonical(MOLVERIK_BINARY).parent_path().string() + "/";
    const std::string mine = player.data_dir.string();
    return "Original MOLVERIK game files not found.\n"
           "\n"
           "Looked in this order in:\n"
           "  the directory given as the first argument\n"
           "  the current directory\n"
           "  " + base + " (this program's directory)\n"
           "  " + base + "data\n"
           "  " + base + "../Resources\n"
           "  " + mine + "\n"
           "  " + base + "../share/games/molverik (the stand-in set)\n"
           "\n"
           "Copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD,\n"
           "HISCORE.QRD and the *.PUH files into " + mine + "\n"
           "or the \"data\" folder next to\n"
           "this program, or pass the game directory as the first argument.\n";
}

// What a directory holding only the two test files reports: it was chosen,
// and then the pictures were missing.
const char no_pictures[] =
    "molverik: no picture found in MOLVERIK.EXE\n"
    "molverik: cannot open ZOPPA_#1.EXE\n"
    "molverik: cannot open ZOPPA_#2.EXE\n";

TEST(Program, EmptyDirectoryReportsTheMissingFilesAndExits1) {
    Player player;
    const CommandRun run = run_program(player, player.home, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, not_found(player));
}

TEST(Program, ADirectoryArgumentWithoutTheGameIsPassedOverSilently) {
    Player player;
    const CommandRun run = run_program(player, player.home, "--sound-menu /nonexistent-molverik");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, not_found(player));
}

TEST(Program, AGameDirectoryWithoutThePictureFilesFailsAtThePictures) {
    Player player;
    put_files(player.home, {"MOLVERIK.EXE", "SAVELMA.QRD"});
    const CommandRun run = run_program(player, player.home, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, no_pictures);
}

TEST(Program, GameInThePlayersDataDirectoryIsFound) {
    Player player;
    put_files(player.data_dir, {"molverik.exe", "savelma.qrd"});
    EXPECT_EQ(run_program(player, player.home, "").err, no_pictures);

    // Without XDG_DATA_HOME the place is ~/.local/share/molverik.
    Player other;
    put_files(other.home / ".local/share/molverik", {"MOLVERIK.EXE", "SAVELMA.QRD"});
    const CommandRun run = testing::run_command("cd " + quoted(other.home) + " && env -u XDG_DATA_HOME HOME=" +
                                                quoted(other.home) + " SDL_VIDEODRIVER=dummy " + MOLVERIK_BINARY);
    EXPECT_EQ(run.err, no_pictures);
}

// An installed program finds the stand-in set beside it and makes the
// folder for its scores in the player's data directory, not beside the set.
TEST(Program, InstalledStandInIsFoundAndItsScoresFolderIsThePlayers) {
    Player player;
    const fs::path games = player.root.path() / "usr" / "games";
    const fs::path standin = player.root.path() / "usr" / "share" / "games" / "molverik";
    fs::create_directories(games);
    fs::copy_file(MOLVERIK_BINARY, games / "molverik");
    put_files(standin, {"MOLVERIK.EXE", "SAVELMA.QRD"});
    const CommandRun run = run_program(player, player.home, "", games / "molverik");
    EXPECT_EQ(run.err, no_pictures);
    EXPECT_TRUE(fs::is_directory(player.data_dir / "standin"));
    EXPECT_EQ(std::distance(fs::directory_iterator(standin), fs::directory_iterator()), 2);

    // A game of the player's own comes before the stand-in set.
    put_files(player.data_dir, {"MOLVERIK.EXE", "SAVELMA.QRD"});
    fs::remove_all(player.data_dir / "standin");
    EXPECT_EQ(run_program(player, player.home, "", games / "molverik").err, no_pictures);
    EXPECT_FALSE(fs::exists(player.data_dir / "standin"));
}

// --help and --version answer on standard output without looking for the
// game or opening a window, wherever they stand on the command line.
TEST(Program, HelpAndVersion) {
    Player player;
    for (const char* args : {"--help", "/nonexistent-molverik --help --sound-menu"}) {
        SCOPED_TRACE(args);
        const CommandRun run = testing::run_command_output(quoted(MOLVERIK_BINARY) + " " + args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("Usage: molverik [GAME_DIR] [--sound-menu]\n", 0), 0u);
        for (const char* part : {"--sound-menu", "--version", "~/.local/share/molverik", "../share/games/molverik",
                                 "F11", "Esc"}) {
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        }
        EXPECT_EQ(run_program(player, player.home, args).err, "");
    }
    const CommandRun version = testing::run_command_output(quoted(MOLVERIK_BINARY) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "molverik " MOLVERIK_VERSION "\n");
}

}  // namespace
}  // namespace molverik
