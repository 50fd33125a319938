// The command line and the search for the directory that holds the DOS game's files.
#pragma once

#include <cstdint>

namespace molverik {

struct CommandLine {
    const char* directory = nullptr;  // the last argument that is not an option
    bool sound_menu = false;          // "--sound-menu" given anywhere
    bool help = false;                // "--help" or "-h" given anywhere
    bool version = false;             // "--version" given anywhere
    bool find_game = false;           // "--find-game": only say where the game was found
    int fullscreen = -1;              // the last of "--fullscreen" (1) and "--window" (0); -1 neither
    bool seed_given = false;          // "--seed N": the game's draws start at N, not at the clock
    std::uint32_t seed = 0;
    const char* seed_text = nullptr;  // what followed "--seed", read into seed
    // "--record FILE", "--play FILE", "--timedemo FILE": the demo to write or
    // play back; null when none. At most one of them.
    const char* record = nullptr;
    const char* play = nullptr;
    const char* timedemo = nullptr;
    // The first argument that starts with "-" and is no option, or an option
    // whose value is missing; the program then refuses to start.
    const char* refused = nullptr;
    bool value_missing = false;   // refused is an option given without its value
    const char* error = nullptr;  // a value or a mix of options that cannot be used; refused too
};

// Options stand anywhere; every argument after "--" is a directory, so that a
// folder whose name starts with "-" can still be given.
CommandLine parse_command_line(int argc, char** argv);

// true when the game found is the stand-in set made by our own tools.
bool game_is_standin();

// What a directory the player named lacks for the game.
enum class DirLack { nothing, no_such_dir, not_a_dir, no_game_files, no_exe, no_module };
DirLack named_dir_lack(const char* dir);

// 1 when dir holds a file `name` in any letter case.
int dir_has_file(const char* dir, const char* name);

// 1 when dir holds "MOLVERIK.EXE" and "SAVELMA.QRD"; dir then becomes data_dir.
int data_dir_has_game(const char* dir);

// Where the game was found, in the order of the search; 0 when nowhere.
enum GamePlace {
    game_not_found = 0,
    game_in_candidate,
    game_in_current_dir,
    game_in_program_dir,
    game_in_program_data,
    game_in_program_resources,
    game_in_player_dir,
    game_standin_installed,
    game_standin_builtin,  // not searched: the program's own set, when nothing else is found
};

// Where a place of the search lies: what its path is formed from.
enum class PlaceRoot { named, current_dir, program_dir, player_dir, installed_standin };

struct SearchPlace {
    GamePlace place;
    PlaceRoot root;
    const char* below;  // appended to the root's path
};

// The places searched for the game, in order. The search goes through this
// table, the not-found messages list it, and a test holds --help and the
// README to it.
inline constexpr SearchPlace search_places[] = {
    {game_in_candidate, PlaceRoot::named, ""},
    {game_in_current_dir, PlaceRoot::current_dir, ""},
    {game_in_program_dir, PlaceRoot::program_dir, ""},
    {game_in_program_data, PlaceRoot::program_dir, "data"},
    {game_in_program_resources, PlaceRoot::program_dir, "../Resources"},
    {game_in_player_dir, PlaceRoot::player_dir, ""},
    {game_standin_installed, PlaceRoot::installed_standin, ""},
};
inline constexpr int search_place_count = sizeof search_places / sizeof search_places[0];

// The path a place's root stands for, into out (path_capacity bytes):
// false where it is not searched (no candidate, no base path, no player
// directory, no installed set on this system).
bool place_root(PlaceRoot root, const char* candidate, const char* base_path, const char* player_dir, char* out);

// The stand-in set's scores live in this folder of the player's data
// directory, apart from a real game's HISCORE.QRD there.
inline constexpr char standin_scores_folder[] = "standin";

// The player's data directory (path_capacity bytes into out):
// $XDG_DATA_HOME/molverik, or $HOME/.local/share/molverik when
// XDG_DATA_HOME is unset, empty or not absolute. false without either.
bool player_data_dir(const char* xdg_data_home, const char* home, char* out);

// The settings file (path_capacity bytes into out):
// $XDG_CONFIG_HOME/molverik/settings.txt, or
// $HOME/.config/molverik/settings.txt when XDG_CONFIG_HOME is unset, empty
// or not absolute. false without either.
bool settings_file_path(const char* xdg_config_home, const char* home, char* out);

// The folder of the stand-in set's scores in player_dir, ending in "/"
// (path_capacity bytes into out).
void standin_scores_dir(const char* player_dir, char* out);

// The installed stand-in set is read where it lies, and its table is the
// player's: save_dir becomes its scores folder, made when missing. A folder
// that cannot be made loses the entries, as a read-only game would.
void keep_standin_scores(const char* player_dir);

// Tries each of search_places in order; the first that holds the game
// becomes data_dir. A null base_path skips the places beside the program;
// a null player_dir skips its own and the installed stand-in set's.
GamePlace find_game_dir(const char* candidate, const char* base_path, const char* player_dir = nullptr);

}  // namespace molverik
