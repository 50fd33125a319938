// What the program does first on its platform, and what it finds there, before anything is written.
#pragma once

#include <cstdint>
#include <span>

namespace molverik {

// Windows: a GUI program started from a console gets its standard output
// and error joined to that console, so --help and the start-up messages
// show there too. Elsewhere nothing is needed.
void connect_standard_streams();

// false where what the program writes on standard output would reach no one:
// a Windows program started from Explorer, a shortcut or Run.
bool standard_output_seen();

// The player's own data folder into out (path_capacity bytes):
// $XDG_DATA_HOME/molverik (or ~/.local/share/molverik) on Linux,
// %APPDATA%\molverik on Windows. false when the system names none.
bool find_player_dir(char* out);

// The file of the settings kept between starts into out (path_capacity
// bytes): $XDG_CONFIG_HOME/molverik/settings.txt (or
// ~/.config/molverik/settings.txt) on Linux, %APPDATA%\molverik\settings.txt
// on Windows. false when the system names no such place.
bool find_settings_file(char* out);

// Where an installed program's stand-in set lies, from its base path: on
// Linux the program in <prefix>/games or <prefix>/bin, the set in
// <prefix>/share. Null on Windows, whose program carries its set itself.
extern const char* const installed_standin_path;

// The stand-in set carried inside the program (on Windows a resource of the
// .exe, so that the one file plays wherever it is copied): a file bundle,
// or empty where the program carries none.
std::span<const std::uint8_t> builtin_standin_set();

}  // namespace molverik
