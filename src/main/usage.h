// What the program prints for --help and --version, and when it finds no game: in the words of its system.
#pragma once

#include <string>

namespace molverik {

// The short usage: the command line, the places searched and the keys.
extern const char usage_text[];

// "molverik" and the project's version, one line.
extern const char version_text[];

// The message shown when no directory holds the game: every place searched,
// in order (base_path and player_dir null when they were not searched), and
// where to put the game's files.
std::string game_not_found_message(const char* base_path, const char* player_dir);

}  // namespace molverik
