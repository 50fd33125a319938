// What the program prints for --help and --version, and when it finds no game: in the words of its system.
#pragma once

#include <string>

#include "main/game_dir.h"

// The help lines of the options that read the same on every system: the
// seed and the demos. A macro, so that each system's help stays one literal.
#define MOLVERIK_SEED_AND_DEMO_HELP                                                    \
    "  --seed N      start the game's draws at N (0 to 4294967295) instead of the\n"   \
    "                clock, so that the same play gives the same game\n"               \
    "  --record DEMO write the game into the file DEMO as it is played: every key,\n"  \
    "                click and tick of the clock (with --seed N, or a seed from the\n" \
    "                clock)\n"                                                         \
    "  --play DEMO   play the demo DEMO back in the window, with sound; Esc or\n"      \
    "                closing the window stops it\n"                                    \
    "  --timedemo DEMO  play the demo DEMO back as fast as the machine can, with no\n" \
    "                window or sound, and print frames, seconds, frames a second\n"    \
    "                and the checksums of its picture and sound; a demo played\n"      \
    "                back saves no high scores\n"

namespace molverik {

// The short usage: the command line, the places searched and the keys.
extern const char usage_text[];

// Its first line, the command line alone.
extern const char usage_line[];

// The command that shows usage_text, as the player types it on the system.
extern const char help_command[];

// "molverik" and the project's version, one line.
extern const char version_text[];

// Each place's words on this system, in the order of search_places: the
// not-found message's line ("%s" stands for the root's path), and what
// --help and the README call it (null where the system does not search it).
struct PlaceWords {
    const char* message;
    const char* help;
    const char* readme;
};
extern const PlaceWords place_words[search_place_count];

// The not-found message's list of the places searched, a line each.
std::string searched_places_text(const char* base_path, const char* player_dir);

// The message shown when no directory holds the game: every place searched,
// in order (base_path and player_dir null when they were not searched), and
// where to put the game's files.
std::string game_not_found_message(const char* base_path, const char* player_dir);

// That the directory the player named does not hold the game, and why.
std::string named_dir_message(const char* dir, DirLack lack);

// That the stand-in set plays, not the original game, and where the
// original's files go (player_dir null when the system names no place).
std::string standin_notice(const char* player_dir);

// A command line that is refused: what was wrong, the usage line and where
// to read more.
std::string refused_message(const CommandLine& line);

// The game's window could not be opened, for the reason given.
std::string window_failure_message(const char* reason);

}  // namespace molverik
