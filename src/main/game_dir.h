// The command line and the search for the directory that holds the DOS game's files.
#pragma once

namespace molverik {

struct CommandLine {
    const char* directory = nullptr;  // the last argument that is not an option
    bool sound_menu = false;          // "--sound-menu" given anywhere
};

CommandLine parse_command_line(int argc, char** argv);

// 1 when dir holds a file `name` in any letter case.
int dir_has_file(const char* dir, const char* name);

// 1 when dir holds "MOLVERIK.EXE" and "SAVELMA.QRD"; dir then becomes data_dir.
int data_dir_has_game(const char* dir);

// Try the candidate, the current directory, then base_path, its "data" and
// "../Resources" (base_path may be null). 1 when one holds the game.
int find_game_dir(const char* candidate, const char* base_path);

// The five-line message shown when no directory holds the game.
extern const char game_not_found_message[];

}  // namespace molverik
