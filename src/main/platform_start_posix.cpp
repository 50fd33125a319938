// Start-up on Linux and the browser: standard output and error are already where the user looks.
#include <cstdlib>

#include "main/game_dir.h"
#include "main/platform_start.h"

namespace molverik {

const char* const installed_standin_path = "../share/games/molverik";

void connect_standard_streams() {}

bool standard_output_seen() { return true; }

bool find_player_dir(char* out) { return player_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), out); }

bool find_settings_file(char* out) {
    return settings_file_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), out);
}

// The installed stand-in set lies in ../share/games/molverik instead.
std::span<const std::uint8_t> builtin_standin_set() { return {}; }

}  // namespace molverik
