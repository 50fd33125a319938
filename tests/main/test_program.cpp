// The real program, started the way a user starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/standin_mark.h"
#include "pklite/pklite_pack.h"
#include "standin/standin_set.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

// The usage that a refused command line is answered with.
const std::string usage_lines =
    "Usage: molverik [GAME_DIR] [--sound-menu] [--seed N] [--fullscreen | --window]\n"
    "                [--record DEMO | --play DEMO | --timedemo DEMO]\n";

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
    // Formatting off: a message built line by line, one source line for each line it shows.
    // clang-format off
    return "molverik: Original MOLVERIK game files not found.\n"
           "\n"
           "Looked in this order in:\n"
           "  the directory named on the command line\n"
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
           "this program, or name the game's directory on the command line.\n";
    // clang-format on
}

// What a directory holding only the two test files reports: it was chosen,
// and then the pictures were missing.
// After the files' own lines, what the player is shown in the message box too.
const char pictures_failed[] = "molverik: Could not read the pictures from the original EXE files.\n";

const std::string no_pictures = std::string(
                                    "molverik: no picture found in MOLVERIK.EXE\n"
                                    "molverik: cannot open ZOPPA_#1.EXE\n"
                                    "molverik: cannot open ZOPPA_#2.EXE\n") +
                                pictures_failed;

// The stand-in set's notice, as a Linux player with this data directory reads it.
std::string standin_notice(const Player& player) {
    return "molverik: This is the stand-in set made by molverik's own tools, not the original game. To play the "
           "original, copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD, HISCORE.QRD and the *.PUH files "
           "into " +
           player.data_dir.string() + " or a directory you name on the command line.\n";
}

// The two files by which a directory is taken for the game, SAVELMA.QRD
// carrying the stand-in set's song title as our tool writes it.
void put_standin_mark(const fs::path& dir) {
    put_files(dir, {"MOLVERIK.EXE"});
    std::string song(1084, '\0');
    song.replace(0, sizeof standin_song_title - 1, standin_song_title);
    std::FILE* f = std::fopen((dir / "SAVELMA.QRD").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(song.data(), 1, song.size(), f);
    std::fclose(f);
}

TEST(Program, EmptyDirectoryReportsTheMissingFilesAndExits1) {
    Player player;
    const CommandRun run = run_program(player, player.home, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, not_found(player));
}

// A directory the player named is passed over for the search's later
// places, but when none of them holds the game either, the player is told
// what the named one lacks.
TEST(Program, ANamedDirectoryWithoutTheGameIsToldWhenNothingElseIsFound) {
    Player player;
    put_files(player.root.path() / "Molverk", {"ZOPPA_#1.EXE", "1.PUH"});
    put_files(player.root.path() / "half", {"molverik.exe"});
    struct Case {
        std::string dir;
        const char* lack;
    };
    const Case cases[] = {
        {"/nonexistent-molverik", "there is no such directory"},
        {(player.root.path() / "Molverk").string(), "it has neither MOLVERIK.EXE nor SAVELMA.QRD"},
        {(player.root.path() / "half").string(), "it has no SAVELMA.QRD"},
    };
    for (const Case& c : cases) {
        const CommandRun run = run_program(player, player.home, "--sound-menu " + quoted(fs::path(c.dir)));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "molverik: The directory " + c.dir + " does not hold the game: " + c.lack + ".\n\n" +
                               not_found(player).substr(std::string("molverik: ").size()));
    }
    // A game found in a later place plays as the search says, without a word.
    put_files(player.home, {"MOLVERIK.EXE", "SAVELMA.QRD"});
    EXPECT_EQ(run_program(player, player.home, "/nonexistent-molverik").err, no_pictures);
}

// An argument that looks like an option and is none ends the program at
// once, with the usage line and status 2: it is never taken for the game's
// directory, and nothing is searched.
TEST(Program, UnknownOptionsAreRefusedWithStatus2) {
    Player player;
    put_files(player.home, {"MOLVERIK.EXE", "SAVELMA.QRD"});
    for (const char* args : {"-v", "--full-screen", "game --SOUND-MENU", "--help -x"}) {
        SCOPED_TRACE(args);
        const CommandRun run = run_program(player, player.home, args);
        EXPECT_EQ(run.status, 2);
        const std::string first = std::string(args).substr(std::string(args).rfind(' ') + 1);
        EXPECT_EQ(run.err, "molverik: Unknown option " + first + "\n" + usage_lines +
                               "Try \"molverik --help\" for the options and the places searched.\n");
        EXPECT_EQ(testing::run_command_output("cd " + quoted(player.home) + " && " + player.env() +
                                              quoted(MOLVERIK_BINARY) + " " + args)
                      .out,
                  "");
    }
    // After "--" a directory named like an option is a directory.
    put_files(player.root.path() / "-game", {"MOLVERIK.EXE", "SAVELMA.QRD"});
    EXPECT_EQ(run_program(player, player.root.path(), "-- -game").err, no_pictures);
}

// The stand-in set says what it is on standard error, with where the real
// game's files go, and names a directory given that was passed over for it.
TEST(Program, TheStandInSetSaysWhatItIs) {
    Player player;
    const fs::path games = player.root.path() / "usr" / "games";
    fs::create_directories(games);
    fs::copy_file(MOLVERIK_BINARY, games / "molverik");
    put_standin_mark(player.root.path() / "usr" / "share" / "games" / "molverik");
    EXPECT_EQ(run_program(player, player.home, "", games / "molverik").err, standin_notice(player) + no_pictures);
    EXPECT_EQ(run_program(player, player.home, "'/home/p/Pelit/Molverk'", games / "molverik").err,
              "molverik: The directory /home/p/Pelit/Molverk does not hold the game: there is no such directory.\n" +
                  standin_notice(player) + no_pictures);
    // Named itself, as ./run.sh names the set it makes, it says so too.
    put_standin_mark(player.root.path() / "set");
    EXPECT_EQ(run_program(player, player.home, quoted(player.root.path() / "set")).err,
              standin_notice(player) + no_pictures);
}

// --find-game answers a script with the folder the search ends on, or
// status 1, without a window, a message box or the not-found message.
TEST(Program, FindGameNamesTheFolderFound) {
    Player player;
    const auto find = [&](const std::string& args) {
        return testing::run_command_output("cd " + quoted(player.home) + " && " + player.env() +
                                           quoted(MOLVERIK_BINARY) + " --find-game " + args);
    };
    EXPECT_EQ(find("").status, 1);
    EXPECT_EQ(find("").out, "");
    EXPECT_EQ(run_program(player, player.home, "--find-game /nonexistent-molverik").err,
              "molverik: The directory /nonexistent-molverik does not hold the game: there is no such directory.\n");
    put_files(player.data_dir, {"MOLVERIK.EXE", "SAVELMA.QRD"});
    EXPECT_EQ(find("").out, player.data_dir.string() + "/\n");
    EXPECT_EQ(find("/nonexistent-molverik").status, 0);
    put_files(player.home, {"MOLVERIK.EXE", "SAVELMA.QRD"});
    EXPECT_EQ(find("").out, "./\n");
    EXPECT_EQ(find("-x").status, 2);
}

// With no display to reach and no video driver asked for, SDL would draw
// into memory and the game would run unseen: the program ends instead.
TEST(Program, NoDisplayEndsTheProgramWithAMessage) {
    Player player;
    tools::StandinOptions tones;
    tones.espeak = "/nonexistent-espeak";
    ASSERT_TRUE(tools::write_standin_set((player.root.path() / "set").string(), tones).ok);
    const CommandRun run = testing::run_command(
        "cd " + quoted(player.home) +
        " && env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR HOME=" + quoted(player.home) +
        " XDG_DATA_HOME=" + quoted(player.data_home) + " SDL_AUDIODRIVER=dummy timeout -s KILL 60 " +
        quoted(MOLVERIK_BINARY) + " " + quoted(player.root.path() / "set"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("molverik: The game's window could not be opened: no display was found to show it on"),
              std::string::npos)
        << run.err;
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
    const CommandRun run =
        testing::run_command("cd " + quoted(other.home) + " && env -u XDG_DATA_HOME HOME=" + quoted(other.home) +
                             " SDL_VIDEODRIVER=dummy " + MOLVERIK_BINARY);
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
    for (const char* args : {"--help", "-h", "/nonexistent-molverik --help --sound-menu", "-h game"}) {
        SCOPED_TRACE(args);
        const CommandRun run = testing::run_command_output(quoted(MOLVERIK_BINARY) + " " + args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("Usage: molverik [GAME_DIR] [--sound-menu] [--seed N] [--fullscreen | --window]\n", 0),
                  0u);
        for (const char* part :
             {"--sound-menu", "--seed N", "--version", "-h, --help", "~/.local/share/molverik",
              "../share/games/molverik", "F11", "Esc", "F12", "F6", "gamepad", "~/.config/molverik/settings.txt"}) {
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        }
        EXPECT_EQ(run_program(player, player.home, args).err, "");
    }
    const CommandRun version = testing::run_command_output(quoted(MOLVERIK_BINARY) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "molverik " MOLVERIK_VERSION "\n");
}

// A seed that is not a 32-bit number stops the start before anything is
// looked for, with the reason and where to read more, and status 2.
TEST(Program, ABadSeedIsRefused) {
    Player player;
    const std::string try_help = usage_lines + "Try \"molverik --help\" for the options and the places searched.\n";
    EXPECT_EQ(run_program(player, player.home, "--seed").err, "molverik: The option --seed needs a value\n" + try_help);
    for (const char* args : {"--seed x", "--seed 4294967296 game", "--seed -1"}) {
        SCOPED_TRACE(args);
        const CommandRun run = run_program(player, player.home, args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "molverik: --seed needs a whole number from 0 to 4294967295\n" + try_help);
    }
}

// A special file in the place of each executable ends the start as an
// unreadable one does. The time limit only keeps a regression from hanging
// the run; the program needs no more than a moment.
TEST(Program, SpecialFilesInThePlaceOfTheExecutablesAreUnreadable) {
    struct Kind {
        const char* what;
        const char* make;  // shell command making the file "$1"
    };
    const Kind kinds[] = {
        {"FIFO", "mkfifo \"$1\""},
        {"directory", "mkdir \"$1\""},
        {"device", "ln -s /dev/zero \"$1\""},
    };
    for (const char* name : {"MOLVERIK.EXE", "ZOPPA_#1.EXE", "ZOPPA_#2.EXE"}) {
        for (const Kind& kind : kinds) {
            Player player;
            for (const char* other : {"MOLVERIK.EXE", "ZOPPA_#1.EXE", "ZOPPA_#2.EXE", "SAVELMA.QRD"}) {
                if (std::string(other) != name) put_files(player.home, {other});
            }
            ASSERT_EQ(std::system(("sh -c '" + std::string(kind.make) + "' - " + quoted(player.home / name)).c_str()),
                      0);
            const CommandRun run = testing::run_command("cd " + quoted(player.home) + " && " + player.env() +
                                                        "timeout -s KILL 60 " + quoted(MOLVERIK_BINARY));
            std::string expected;
            for (const char* exe : {"MOLVERIK.EXE", "ZOPPA_#1.EXE", "ZOPPA_#2.EXE"}) {
                expected += std::string("molverik: ") +
                            (std::string(exe) == name ? "cannot open " : "no picture found in ") + exe + "\n";
            }
            expected += pictures_failed;
            EXPECT_EQ(run.status, 1) << kind.what << " as " << name;
            EXPECT_EQ(run.err, expected) << kind.what << " as " << name;
        }
    }
}

// The program's peak resident memory in KiB, from the kernel's own count
// for the child, with its exit status and standard error.
struct MeasuredRun {
    int status = -1;
    std::string err;
    long peak_kib = -1;
};

MeasuredRun run_program_measured(const Player& player) {
    MeasuredRun run;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe_fds[1], 2);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        const int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) dup2(null_fd, 1);
        if (chdir(player.home.c_str()) != 0) _exit(127);
        setenv("HOME", player.home.c_str(), 1);
        setenv("XDG_DATA_HOME", player.data_home.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(MOLVERIK_BINARY, MOLVERIK_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_fds[1]);
    char buffer[512];
    ssize_t n;
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) run.err.append(buffer, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int raw = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &raw, 0, &usage) != child) return run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.peak_kib = usage.ru_maxrss;
    return run;
}

// Executables crafted to unpack without end (about 92 output bytes to each
// input byte) or too large to be DOS programs at all fail with the ordinary
// messages, and none of them takes the machine's memory.
TEST(Program, CraftedExecutablesFailWithoutTakingMemory) {
    Player player;
    const testing::TempDir& dir = player.root;
    // Made in a child of their own: a child's peak counts what it shares with
    // this process when forked, so the large buffers must never live here.
    const pid_t maker = fork();
    ASSERT_GE(maker, 0);
    if (maker == 0) {
        dir.write("home/MOLVERIK.EXE", tools::pklite_runaway_file(std::size_t{64} << 20));
        dir.write("home/ZOPPA_#1.EXE", tools::pklite_runaway_file(std::size_t{1} << 20));
        dir.write("home/ZOPPA_#2.EXE", tools::pklite_runaway_file(3000000));
        dir.write("home/SAVELMA.QRD", "");
        _exit(0);
    }
    int made = -1;
    ASSERT_EQ(waitpid(maker, &made, 0), maker);
    ASSERT_TRUE(WIFEXITED(made) && WEXITSTATUS(made) == 0);
    const MeasuredRun run = run_program_measured(player);
    EXPECT_EQ(run.status, 1);
    // Each opened fine: too large for a DOS program, or unpacking past what
    // one can hold, each is an executable with no usable picture.
    EXPECT_EQ(run.err, std::string("molverik: no picture found in MOLVERIK.EXE\n"
                                   "molverik: no picture found in ZOPPA_#1.EXE\n"
                                   "molverik: no picture found in ZOPPA_#2.EXE\n") +
                           pictures_failed);
    std::printf("peak resident memory: %ld KiB\n", run.peak_kib);
    EXPECT_GT(run.peak_kib, 0);
    EXPECT_LT(run.peak_kib, 64 * 1024);
}

}  // namespace
}  // namespace molverik
