// The command line and the order in which the game directory is searched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/data_files.h"
#include "files/saved_files.h"
#include "main/game_dir.h"
#include "main/platform_start.h"
#include "main/usage.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using testing::ScopedCwd;
using testing::TempDir;

// Makes a directory that passes for the game's: two empty files are enough, since the tests that
// use it ask only whether the names are there. The ASSERT needs a void function and leaves only
// this helper when it fails, so the calling test runs on with a half-filled directory.
void put_game(const std::filesystem::path& dir, const char* exe = "MOLVERIK.EXE", const char* mod = "SAVELMA.QRD") {
    std::filesystem::create_directories(dir);
    for (const char* name : {exe, mod}) {
        std::FILE* f = std::fopen((dir / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
}

// Runs parse_command_line as main would. The strings and the pointer list are static because the
// result is read after this function has returned, and its text fields may point into them. The
// next call overwrites both, so read one CommandLine before parsing another.
CommandLine parse(std::vector<std::string> args) {
    static std::vector<std::string> storage;
    static std::vector<char*> argv;
    storage = std::move(args);
    // The program's name takes the first slot, as in a real argv, so {"game"} arrives as a count
    // of 2 with "game" at index 1.
    storage.insert(storage.begin(), "molverik");
    argv.clear();
    // The pointers are taken only after the insert, which moves the strings: a short string keeps
    // its characters inside itself, so an earlier pointer would be left dangling. No null pointer
    // closes the list; the count alone marks its end.
    for (std::string& a : storage) argv.push_back(a.data());
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, LastDirectoryWinsAndOptionsStandAnywhere) {
    // The two flags with defaults come last, so a row gives them only when one is expected.
    // {"--version", "--sound-menu"} reads: no directory, menu on, help off, version on.
    struct Case {
        std::vector<std::string> args;
        const char* dir;
        bool menu;
        bool help = false;
        bool version = false;
    };
    // An empty argument still counts as a directory: {""} gives "", not null. In {"a", "--", "--",
    // "b"} the first "--" ends the options, the second is then itself a directory, and "b"
    // replaces it as the last one named.
    const Case cases[] = {
        {{}, nullptr, false},
        {{"game"}, "game", false},
        {{"--sound-menu", "game"}, "game", true},
        {{"game", "--sound-menu"}, "game", true},
        {{"--sound-menu", "a", "--sound-menu", "b"}, "b", true},
        {{"first", "second"}, "second", false},
        {{""}, "", false},
        {{"game", "--help"}, "game", false, true},
        {{"--version", "--sound-menu"}, nullptr, true, false, true},
        {{"--help", "--version"}, nullptr, false, true, true},
        {{"-h"}, nullptr, false, true},
        {{"game", "-h"}, "game", false, true},
        // After "--" every argument is a directory, even one named like an option.
        {{"--", "-game"}, "-game", false},
        {{"--sound-menu", "--", "--help"}, "--help", true},
        {{"a", "--", "--", "b"}, "b", false},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        // Null means that no directory was named, which is a different answer from a directory
        // named "", so the two are checked apart.
        if (c.dir == nullptr) {
            EXPECT_EQ(line.directory, nullptr);
        } else {
            ASSERT_NE(line.directory, nullptr);
            EXPECT_STREQ(line.directory, c.dir);
        }
        EXPECT_EQ(line.sound_menu, c.menu);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
        EXPECT_EQ(line.refused, nullptr);
    }
}

// An argument that starts with "-" and is no option is refused, never taken
// for the directory; the first such one is named, and options known stay known.
TEST(CommandLine, UnknownOptionsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* refused;
        const char* dir;
    };
    // Options match whole and by letter case: "-H" is not "-h", and "--help=x" is not "--help". A
    // known option does not excuse an unknown one, as {"--help", "-q"} shows. In {"-q", "--",
    // "-q"} the same text is refused before the "--" and is the directory after it.
    const Case cases[] = {
        {{"-v"}, "-v", nullptr},
        {{"--full-screen", "game"}, "--full-screen", "game"},
        {{"game", "--SOUND-MENU"}, "--SOUND-MENU", "game"},
        {{"-H", "-x"}, "-H", nullptr},
        {{"--help=x"}, "--help=x", nullptr},
        {{"-"}, "-", nullptr},
        {{"--help", "-q"}, "-q", nullptr},
        {{"-q", "--", "-q"}, "-q", "-q"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        ASSERT_NE(line.refused, nullptr) << c.args[0];
        EXPECT_STREQ(line.refused, c.refused);
        // An unknown option must not be reported as a known one that lacks its value; the two get
        // different words from refused_message.
        EXPECT_FALSE(line.value_missing);
        if (c.dir == nullptr) {
            EXPECT_EQ(line.directory, nullptr) << c.args[0];
        } else {
            EXPECT_STREQ(line.directory, c.dir);
        }
    }
    const std::string message = refused_message(parse({"game", "-v"}));
    EXPECT_EQ(message, std::string("Unknown option -v\n") + usage_line + "Try \"" + help_command +
                           "\" for the options and the places searched.");
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // help text begins with the same usage line the refusal quotes.
    EXPECT_EQ(std::string(usage_text).rfind(usage_line, 0), 0u);
}

// What a named directory lacks, as the player is told it.
TEST(NamedDir, TellsWhatTheDirectoryLacks) {
    TempDir root;
    // The lower and mixed case names check that this lookup, too, ignores letter case, even on a
    // file system that does not.
    put_game(root.path() / "game", "molverik.exe", "Savelma.qrd");
    // The directories that lack something still hold two files each, so the answer has to come
    // from the names and not from the directory being empty.
    put_game(root.path() / "exe_only", "MOLVERIK.EXE", "OTHER.TXT");
    put_game(root.path() / "mod_only", "README.TXT", "SAVELMA.QRD");
    put_game(root.path() / "neither", "1.PUH", "2.PUH");
    struct Case {
        std::string dir;
        DirLack lack;
        const char* words;
    };
    // The third path runs through a real directory to a real file, so it exists and still cannot
    // be searched; it must be told apart from the path that does not exist.
    const Case cases[] = {
        {(root.path() / "game").string(), DirLack::nothing, ""},
        {(root.path() / "missing").string(), DirLack::no_such_dir, "there is no such directory"},
        {(root.path() / "game" / "molverik.exe").string(), DirLack::not_a_dir, "it is a file, not a directory"},
        {(root.path() / "exe_only").string(), DirLack::no_module, "it has no SAVELMA.QRD"},
        {(root.path() / "mod_only").string(), DirLack::no_exe, "it has no MOLVERIK.EXE"},
        {(root.path() / "neither").string(), DirLack::no_game_files, "it has neither MOLVERIK.EXE nor SAVELMA.QRD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(named_dir_lack(c.dir.c_str()), c.lack) << c.dir;
        const std::string message = named_dir_message(c.dir.c_str(), c.lack);
        // With nothing lacking the message is empty, without the opening words that the other
        // answers share.
        if (c.lack == DirLack::nothing) {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_EQ(message, "The directory " + c.dir + " does not hold the game: " + c.words + ".");
        }
    }
}

TEST(CommandLine, SeedTakesAWholeNumberThatFitsThirtyTwoBits) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::uint32_t seed;
        const char* dir;
    };
    // 4294967295 is the largest value 32 bits hold, and 4294967296 is the first that must fail
    // rather than wrap round to 0. The long row of nines overflows 64 bits as well. A sign,
    // trailing letters and an empty value are refused, not read in part. When the option is
    // repeated the last number stands.
    const Case cases[] = {
        {{"--seed", "0"}, true, 0, nullptr},
        {{"--seed", "42", "game"}, true, 42, "game"},
        {{"game", "--seed", "4294967295"}, true, 4294967295u, "game"},
        {{"--seed", "1", "--seed", "2"}, true, 2, nullptr},
        // The number is the seed's, never the game directory.
        {{"--seed", "17"}, true, 17, nullptr},
        {{"--seed", "4294967296"}, false, 0, nullptr},
        {{"--seed", "99999999999999999999999"}, false, 0, nullptr},
        {{"--seed", "-1"}, false, 0, nullptr},
        {{"--seed", "+1"}, false, 0, nullptr},
        {{"--seed", "12x"}, false, 0, nullptr},
        {{"--seed", ""}, false, 0, nullptr},
        {{"--seed"}, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        if (!c.ok) {
            // A bad value may be reported through either field. What the test fixes is that one of
            // them is set and that the message names the option.
            EXPECT_TRUE(line.error != nullptr || line.refused != nullptr);
            EXPECT_NE(refused_message(line).find("--seed"), std::string::npos) << refused_message(line);
            // In a failing row the seed and directory columns are only fillers, so they are not
            // compared.
            continue;
        }
        EXPECT_EQ(line.error, nullptr);
        EXPECT_EQ(line.refused, nullptr);
        // The flag is what tells a seed of 0 from no seed at all: "--seed 0" must set it, while
        // the line with only "game" further down must leave it false.
        EXPECT_TRUE(line.seed_given);
        EXPECT_EQ(line.seed, c.seed);
        if (c.dir == nullptr) {
            EXPECT_EQ(line.directory, nullptr);
        } else {
            ASSERT_NE(line.directory, nullptr);
            EXPECT_STREQ(line.directory, c.dir);
        }
    }
    EXPECT_FALSE(parse({"game"}).seed_given);
}

// The field has three states: -1 when neither option is given, 1 for full screen and 0 for a
// window. Keeping -1 apart lets a caller see that the command line did not choose.
TEST(CommandLine, FullscreenOrWindowTheLastOfThem) {
    EXPECT_EQ(parse({}).fullscreen, -1);
    EXPECT_EQ(parse({"--fullscreen"}).fullscreen, 1);
    EXPECT_EQ(parse({"game", "--window"}).fullscreen, 0);
    EXPECT_EQ(parse({"--window", "--fullscreen"}).fullscreen, 1);
    EXPECT_EQ(parse({"--fullscreen", "game", "--window"}).fullscreen, 0);
    // The option takes no value, so the argument after it is still the game directory.
    EXPECT_STREQ(parse({"--fullscreen", "game"}).directory, "game");
}

TEST(SettingsFile, XdgConfigHomeFirstThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An XDG path counts only when it is absolute; null, empty and relative ones all fall back to
    // the home directory. Home must be absolute too, so {nullptr, "relative"} gives no path at
    // all.
    const Case cases[] = {
        {"/x/config", "/home/p", "/x/config/molverik/settings.txt"},
        {nullptr, "/home/p", "/home/p/.config/molverik/settings.txt"},
        {"", "/home/p", "/home/p/.config/molverik/settings.txt"},
        {"relative", "/home/p", "/home/p/.config/molverik/settings.txt"},
        {nullptr, nullptr, nullptr},
        {nullptr, "relative", nullptr},
    };
    for (const Case& c : cases) {
        // The buffer starts with other text so that a failing call is seen to clear it: out must
        // end as "", not as what it held before.
        char out[path_capacity] = "junk";
        EXPECT_EQ(settings_file_path(c.xdg, c.home, out), c.expected != nullptr) << (c.xdg ? c.xdg : "(null)");
        EXPECT_STREQ(out, c.expected ? c.expected : "");
    }
}

TEST(CommandLine, ADemoOptionTakesItsFileAndOnlyOneAtATime) {
    struct Case {
        std::vector<std::string> args;
        const char* record;
        const char* play;
        const char* timedemo;
        const char* dir;
        const char* error;  // a part of the reason; null when the line is good
    };
    // An option that needs a file takes the next argument whatever it looks like, so
    // {"--timedemo", "--play"} names a file called "--play". A seed goes with --record but is
    // refused with --play and --timedemo, whichever comes first on the line.
    const Case cases[] = {
        {{"--record", "a.dem"}, "a.dem", nullptr, nullptr, nullptr, nullptr},
        {{"game", "--record", "a.dem", "--seed", "5"}, "a.dem", nullptr, nullptr, "game", nullptr},
        {{"--play", "a.dem", "game"}, nullptr, "a.dem", nullptr, "game", nullptr},
        // The file is the demo's, never the game directory, whatever its name.
        {{"--timedemo", "game"}, nullptr, nullptr, "game", nullptr, nullptr},
        {{"--timedemo", "--play"}, nullptr, nullptr, "--play", nullptr, nullptr},
        {{"--record"}, nullptr, nullptr, nullptr, nullptr, "--record needs a value"},
        {{"game", "--play"}, nullptr, nullptr, nullptr, nullptr, "--play needs a value"},
        {{"--record", "a", "--play", "b"}, nullptr, nullptr, nullptr, nullptr, "only one of"},
        {{"--play", "a", "--timedemo", "b"}, nullptr, nullptr, nullptr, nullptr, "only one of"},
        {{"--play", "a", "--seed", "3"}, nullptr, nullptr, nullptr, nullptr, "take the seed from the demo"},
        {{"--seed", "3", "--timedemo", "a"}, nullptr, nullptr, nullptr, nullptr, "take the seed from the demo"},
    };
    // Null matches only null. The null test on got comes before the string is built, because a
    // std::string must not be made from a null pointer.
    const auto same = [](const char* got, const char* want) {
        return want == nullptr ? got == nullptr : got != nullptr && std::string(got) == want;
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        if (c.error != nullptr) {
            EXPECT_TRUE(line.error != nullptr || line.refused != nullptr);
            EXPECT_NE(refused_message(line).find(c.error), std::string::npos) << refused_message(line);
            // A refused line is judged by its message alone; the other columns of such a row are
            // not compared.
            continue;
        }
        EXPECT_EQ(line.error, nullptr);
        EXPECT_EQ(line.refused, nullptr);
        EXPECT_TRUE(same(line.record, c.record));
        EXPECT_TRUE(same(line.play, c.play));
        EXPECT_TRUE(same(line.timedemo, c.timedemo));
        EXPECT_TRUE(same(line.directory, c.dir));
    }
}

TEST(PlayerDataDir, XdgDataHomeFirstThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The rules are those of the settings file, with .local/share as the fallback below home. {"",
    // ""} shows that an empty home is no better than a missing one.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/molverik"},
        {nullptr, "/home/p", "/home/p/.local/share/molverik"},
        {"", "/home/p", "/home/p/.local/share/molverik"},
        {"relative/data", "/home/p", "/home/p/.local/share/molverik"},
        {nullptr, nullptr, nullptr},
        {"", "", nullptr},
        {nullptr, "relative", nullptr},
    };
    for (const Case& c : cases) {
        char out[path_capacity] = "junk";
        const bool ok = player_data_dir(c.xdg, c.home, out);
        EXPECT_EQ(ok, c.expected != nullptr) << (c.xdg ? c.xdg : "(null)");
        EXPECT_STREQ(out, c.expected ? c.expected : "");
    }
    char out[path_capacity];
    // The result ends in a slash, in the form that save_dir takes in the next test.
    standin_scores_dir("/home/p/.local/share/molverik", out);
    EXPECT_STREQ(out, "/home/p/.local/share/molverik/standin/");
}

TEST(StandinScores, SaveDirIsTheFolderInThePlayersDirectoryMadeWhenMissing) {
    TempDir root;
    // None of a, b and molverik exists yet, so the call has to make each level of the path and not
    // just the last folder.
    const std::string player_dir = (root.path() / "a" / "b" / "molverik").string();
    keep_standin_scores(player_dir.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(player_dir + "/standin"));
    EXPECT_EQ(std::string(save_dir), player_dir + "/standin/");

    // A player's directory that cannot hold a folder: the entries go nowhere.
    root.write("file", "");
    // A plain file stands where the player's directory should be, so no folder can be made below
    // it. save_dir is set to that path all the same, which makes the later save fail instead of
    // landing in some other directory.
    const std::string blocked = (root.path() / "file").string();
    keep_standin_scores(blocked.c_str());
    EXPECT_EQ(std::string(save_dir), blocked + "/standin/");
    EXPECT_FALSE(save_data_file("hiscore.qrd", std::vector<std::uint8_t>{'x'}));
    // save_dir is shared by the whole program and the temporary directory is about to go, so it is
    // put back to empty for the tests that follow.
    set_save_dir("");
}

TEST(GameDir, NeedsBothTestFilesInAnyLetterCase) {
    TempDir root;
    put_game(root.path() / "upper");
    put_game(root.path() / "lower", "molverik.exe", "savelma.qrd");
    put_game(root.path() / "mixed", "Molverik.Exe", "SaVeLmA.qRd");
    std::filesystem::create_directories(root.path() / "half");
    root.write("half/MOLVERIK.EXE", "");
    for (const char* sub : {"upper", "lower", "mixed"}) {
        // data_dir is global and a successful check changes it. Clearing it each round keeps the
        // previous directory from passing for this one's result.
        set_data_dir("");
        const std::string dir = (root.path() / sub).string();
        EXPECT_EQ(data_dir_has_game(dir.c_str()), 1) << sub;
        EXPECT_EQ(std::string(data_dir), dir + "/");
    }
    set_data_dir("");
    // One of the two files is not enough, and a failed check must leave data_dir as it was, here
    // empty.
    EXPECT_EQ(data_dir_has_game((root.path() / "half").c_str()), 0);
    EXPECT_STREQ(data_dir, "");
}

TEST(GameDir, TrailingSeparatorIsKept) {
    TempDir root;
    put_game(root.path() / "g");
    // The slash is already there, so data_dir must equal the argument exactly, with no second
    // slash added.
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

// Each case puts the game in some of the seven places; the first in the
// search order must win.
TEST(GameDir, SearchOrder) {
    // The order is that of the search and also of the places array below, which is indexed with
    // these values. A new place has to go into both at the same position, and into both switches.
    enum Place { arg, cwd, base, data, resources, player, standin };
    struct Case {
        std::vector<Place> holding;
        int winner;
        bool give_arg;
    };
    // Each of the first seven rows drops the place that won the row before, so every place wins
    // once with all the later ones still holding the game. Rows that give a directory without the
    // game show that the search passes over it. {arg} with give_arg false finds nothing, since
    // that directory is never named.
    const Case cases[] = {
        {{arg, cwd, base, data, resources, player, standin}, arg, true},
        {{cwd, base, data, resources, player, standin}, cwd, true},
        {{base, data, resources, player, standin}, base, true},
        {{data, resources, player, standin}, data, false},
        {{resources, player, standin}, resources, false},
        {{player, standin}, player, false},
        {{standin}, standin, true},
        {{arg}, -1, false},
        {{}, -1, true},
    };
    const GamePlace places[] = {game_in_candidate,     game_in_current_dir,       game_in_program_dir,
                                game_in_program_data,  game_in_program_resources, game_in_player_dir,
                                game_standin_installed};
    // Each row gets a fresh tree, so game files put down for one row cannot win in the next.
    for (const Case& c : cases) {
        TempDir root;
        // The folders are laid out so that the paths the search builds from the program's
        // directory meet them: from app/bin, "../Resources" is app/Resources and
        // "../share/games/molverik" is app/share/games/molverik.
        const auto place_dir = [&](int p) {
            switch (p) {
                case arg: return root.path() / "arg";
                case cwd: return root.path() / "cwd";
                case base: return root.path() / "app" / "bin";
                case data: return root.path() / "app" / "bin" / "data";
                case resources: return root.path() / "app" / "Resources";
                case player: return root.path() / "home" / "molverik";
                default: return root.path() / "app" / "share" / "games" / "molverik";
            }
        };
        // All seven directories are made, even those left without the game, so a place loses for
        // lack of the files and not for lack of the directory. The current directory has to exist
        // before it is entered.
        for (int p = arg; p <= standin; ++p) std::filesystem::create_directories(place_dir(p));
        for (Place p : c.holding) put_game(place_dir(p));
        // Declared after root, so it is destroyed first, before the temporary tree itself goes.
        ScopedCwd in(place_dir(cwd));
        set_data_dir("");
        const std::string candidate = place_dir(arg).string();
        // The program's directory is passed with its closing slash, because the expected paths put
        // "data/" and the others straight after it.
        const std::string base_path = place_dir(base).string() + "/";
        const std::string player_dir = place_dir(player).string();
        const GamePlace found =
            find_game_dir(c.give_arg ? candidate.c_str() : nullptr, base_path.c_str(), player_dir.c_str());
        if (c.winner < 0) {
            EXPECT_EQ(found, game_not_found);
            EXPECT_STREQ(data_dir, "");
            // A winner of -1 is no index into places, so the row ends here.
            continue;
        }
        ASSERT_EQ(found, places[c.winner]);
        std::string expected;
        switch (c.winner) {
            case arg: expected = candidate + "/"; break;
            // For the current directory the prefix stays empty, which leaves file names relative
            // to where the program was started.
            case cwd: expected = ""; break;
            case base: expected = base_path; break;
            case data: expected = base_path + "data/"; break;
            case resources: expected = base_path + "../Resources/"; break;
            case player: expected = player_dir + "/"; break;
            default: expected = base_path + "../share/games/molverik/"; break;
        }
        EXPECT_EQ(std::string(data_dir), expected) << "winner " << c.winner;
    }
}

TEST(GameDir, NullBasePathSkipsTheProgramDirectories) {
    TempDir root;
    std::filesystem::create_directories(root.path() / "cwd");
    ScopedCwd in(root.path() / "cwd");
    set_data_dir("");
    // Nothing holds the game yet, and 0 is the answer for not found. With no base path there is
    // nothing to build the program's own places from, so only the current directory is left to
    // try.
    EXPECT_EQ(find_game_dir(nullptr, nullptr), 0);
    put_game(root.path() / "cwd");
    // A named directory that does not exist does not end the search; the current directory is
    // still tried and wins.
    EXPECT_EQ(find_game_dir("/nonexistent-molverik", nullptr), game_in_current_dir);
    EXPECT_STREQ(data_dir, "");
}

// Without the player's directory the stand-in set is not played: its scores
// would be written beside it, under /usr for an installed program.
TEST(GameDir, NoPlayerDirectorySkipsTheStandIn) {
    TempDir root;
    std::filesystem::create_directories(root.path() / "cwd");
    std::filesystem::create_directories(root.path() / "bin");
    put_game(root.path() / "share" / "games" / "molverik");
    ScopedCwd in(root.path() / "cwd");
    set_data_dir("");
    const std::string base_path = (root.path() / "bin").string() + "/";
    EXPECT_EQ(find_game_dir(nullptr, base_path.c_str(), nullptr), game_not_found);
    const std::string player_dir = (root.path() / "player").string();
    EXPECT_EQ(find_game_dir(nullptr, base_path.c_str(), player_dir.c_str()), game_standin_installed);
}

TEST(GameDir, NotFoundMessageListsThePlacesInOrder) {
    // Both paths are given, so all seven places are listed, and the player's directory appears
    // twice: in the list and in the advice on where to copy the files. With both null, the second
    // check loses the four places built from the program's directory and the player's one, and the
    // advice names only the "data" folder.
    EXPECT_EQ(game_not_found_message("/usr/games/", "/home/p/.local/share/molverik"),
              "Original MOLVERIK game files not found.\n"
              "\n"
              "Looked in this order in:\n"
              "  the directory named on the command line\n"
              "  the current directory\n"
              "  /usr/games/ (this program's directory)\n"
              "  /usr/games/data\n"
              "  /usr/games/../Resources\n"
              "  /home/p/.local/share/molverik\n"
              "  /usr/games/../share/games/molverik (the stand-in set)\n"
              "\n"
              "Copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD,\n"
              "HISCORE.QRD and the *.PUH files into /home/p/.local/share/molverik\n"
              "or the \"data\" folder next to\n"
              "this program, or name the game's directory on the command line.");
    // Places that could not be searched are not listed.
    EXPECT_EQ(game_not_found_message(nullptr, nullptr),
              "Original MOLVERIK game files not found.\n"
              "\n"
              "Looked in this order in:\n"
              "  the directory named on the command line\n"
              "  the current directory\n"
              "\n"
              "Copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD,\n"
              "HISCORE.QRD and the *.PUH files into the \"data\" folder next to\n"
              "this program, or name the game's directory on the command line.");
}

}  // namespace
}  // namespace molverik
