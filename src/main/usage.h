// What the program prints for --help and --version, and when it finds no game: in the words of its system.
#pragma once

#include <string>

#include "main/game_dir.h"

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
