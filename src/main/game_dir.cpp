// The command line and the search for the directory that holds the DOS game's files.
#include "main/game_dir.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/data_files.h"
#include "files/saved_files.h"
#include "files/standin_mark.h"
#include "main/platform_start.h"

namespace molverik {

namespace {

// One row for each option: a switch sets `flag`, a choice sets `choice` to
// `chosen` (the last given wins), an option with a value ("--name VALUE")
// stores the next argument in `value`.
struct OptionRow {
    const char* name;
    const char* short_name;  // or null
    // Each row sets just one of `flag`, `value` and `choice`; the others stay null.
    // parse_command_line tests `flag`, then `choice`, and takes what is left as a `value` row, so
    // a row with none of them would write through a null member pointer.
    bool CommandLine::*flag = nullptr;
    const char* CommandLine::*value = nullptr;
    int CommandLine::*choice = nullptr;
    int chosen = 0;
};

// The initializers are positional, so a row with a choice needs two nullptr fillers to get past
// `flag` and `value`.
constexpr OptionRow option_rows[] = {
    {"--sound-menu", nullptr, &CommandLine::sound_menu},
    {"--help", "-h", &CommandLine::help},
    {"--version", nullptr, &CommandLine::version},
    {"--fullscreen", nullptr, nullptr, nullptr, &CommandLine::fullscreen, 1},
    {"--window", nullptr, nullptr, nullptr, &CommandLine::fullscreen, 0},
    {"--seed", nullptr, nullptr, &CommandLine::seed_text},
    {"--record", nullptr, nullptr, &CommandLine::record},
    {"--play", nullptr, nullptr, &CommandLine::play},
    {"--timedemo", nullptr, nullptr, &CommandLine::timedemo},
    // For scripts (run.sh) that start the program from elsewhere, not in
    // --help: the folder the search ends on, rather than a copy of its rules.
    {"--find-game", nullptr, &CommandLine::find_game},
};

// Whole strings are compared, so "--seed=5" matches no row and ends up refused; the value has to
// be an argument of its own.
const OptionRow* option_row(const char* arg) {
    for (const OptionRow& row : option_rows) {
        if (std::strcmp(arg, row.name) == 0 || (row.short_name != nullptr && std::strcmp(arg, row.short_name) == 0)) {
            return &row;
        }
    }
    return nullptr;
}

// A decimal seed that fits the generator's 32 bits, nothing before or after it.
bool parse_seed(const char* text, std::uint32_t& seed) {
    // Turns away the empty string, which the loop below would pass as 0.
    if (text[0] < '0' || text[0] > '9') return false;
    std::uint64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(*c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is:
        // 4294967295 passes, while 4294967296 is refused at its last digit. Leading zeros are
        // harmless, "007" gives 7.
        if (value > 0xFFFFFFFFu) return false;
    }
    seed = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

// The result points into argv and copies no text, so it is good only as long as argv is. Parsing
// goes on after a refused argument, and the caller must look at `refused` and `error` before using
// the rest.
CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // An empty argument counts as a directory too, since its first character is not "-". A
        // lone "-" goes on to the table and is refused.
        if (options_end || arg[0] != '-') {
            line.directory = arg;
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            options_end = true;
            continue;
        }
        const OptionRow* row = option_row(arg);
        if (row == nullptr) {
            if (line.refused == nullptr) line.refused = arg;
        } else if (row->flag != nullptr) {
            line.*(row->flag) = true;
        } else if (row->choice != nullptr) {
            line.*(row->choice) = row->chosen;
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like: "--seed --help" makes "--help"
            // the seed text and leaves `help` false.
            line.*(row->value) = argv[++i];
        } else if (line.refused == nullptr) {
            // `value_missing` is set only together with the `refused` it describes. After "--bogus
            // --seed", `refused` stays "--bogus" and the flag stays false.
            line.refused = arg;
            line.value_missing = true;
        }
    }
    if (line.seed_text != nullptr) {
        // Read after the loop, so only the last "--seed" given has to be a valid number.
        line.seed_given = parse_seed(line.seed_text, line.seed);
        if (!line.seed_given) line.error = "--seed needs a whole number from 0 to 4294967295";
    }
    // Counts the kinds of demo option, not their uses: "--play a --play b" is one demo, and b
    // wins. From here on each check leaves an earlier error in place.
    const int demos = (line.record != nullptr) + (line.play != nullptr) + (line.timedemo != nullptr);
    if (line.error == nullptr && demos > 1) line.error = "only one of --record, --play and --timedemo at a time";
    // A demo holds the seed of its game.
    if (line.error == nullptr && line.seed_given && (line.play != nullptr || line.timedemo != nullptr)) {
        line.error = "--play and --timedemo take the seed from the demo, not from --seed";
    }
    return line;
}

// Reads from the game already chosen, so the search must have succeeded first. A file shorter than
// the title fails the size test before any bytes are compared.
bool game_is_standin() {
    std::uint8_t title[sizeof standin_song_title] = {};
    const auto got = read_data_file("SAVELMA.QRD", title);
    return got && *got == sizeof title && std::memcmp(title, standin_song_title, sizeof title) == 0;
}

DirLack named_dir_lack(const char* dir) {
    // An empty name means the current directory; as a path it would not exist, so only the files
    // are checked.
    if (dir[0] != '\0') {
        std::error_code error;
        const std::filesystem::path path(std::u8string(dir, dir + std::strlen(dir)));
        if (!std::filesystem::exists(path, error)) return DirLack::no_such_dir;
        if (!std::filesystem::is_directory(path, error)) return DirLack::not_a_dir;
    }
    const bool exe = dir_has_file(dir, "MOLVERIK.EXE") != 0;
    const bool mod = dir_has_file(dir, "SAVELMA.QRD") != 0;
    if (!exe && !mod) return DirLack::no_game_files;
    if (!exe) return DirLack::no_exe;
    if (!mod) return DirLack::no_module;
    return DirLack::nothing;
}

int dir_has_file(const char* dir, const char* name) {
    char prefix[1024];
    if (dir == nullptr) dir = "";
    std::size_t n = std::strlen(dir);
    // Leaves two bytes of the 1024 for a slash and the terminator; a longer name is cut.
    if (n > 1022) n = 1022;
    std::memcpy(prefix, dir, n);
    prefix[n] = '\0';
    // An empty prefix gets no slash, which would turn the current directory into the root. "games"
    // becomes "games/".
    if (n > 0 && prefix[n - 1] != '/' && prefix[n - 1] != '\\') {
        prefix[n] = '/';
        prefix[n + 1] = '\0';
    }
    char found[path_capacity];
    return find_file_ci(prefix, name, found);
}

int data_dir_has_game(const char* dir) {
    if (!dir_has_file(dir, "MOLVERIK.EXE") || !dir_has_file(dir, "SAVELMA.QRD")) return 0;
    // Reached only with both files there, so a failed try leaves data_dir as it was.
    set_data_dir(dir);
    return 1;
}

bool player_data_dir(const char* xdg_data_home, const char* home, char* out) {
    // Testing for "/" also rules out the empty string. With XDG_DATA_HOME "data" and HOME
    // "/home/x" the result is "/home/x/.local/share/molverik".
    if (xdg_data_home != nullptr && xdg_data_home[0] == '/') {
        std::snprintf(out, path_capacity, "%s/molverik", xdg_data_home);
    } else if (home != nullptr && home[0] == '/') {
        std::snprintf(out, path_capacity, "%s/.local/share/molverik", home);
    } else {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool settings_file_path(const char* xdg_config_home, const char* home, char* out) {
    if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
        std::snprintf(out, path_capacity, "%s/molverik/settings.txt", xdg_config_home);
    } else if (home != nullptr && home[0] == '/') {
        std::snprintf(out, path_capacity, "%s/.config/molverik/settings.txt", home);
    } else {
        out[0] = '\0';
        return false;
    }
    return true;
}

// player_dir comes without a trailing slash: "/p" gives "/p/standin/".
void standin_scores_dir(const char* player_dir, char* out) {
    std::snprintf(out, path_capacity, "%s/%s/", player_dir, standin_scores_folder);
}

void keep_standin_scores(const char* player_dir) {
    char scores[path_capacity];
    standin_scores_dir(player_dir, scores);
    std::error_code ignored;
    // As UTF-8: a narrow path on Windows would be taken in the ANSI code page.
    std::filesystem::create_directories(std::u8string(scores, scores + std::strlen(scores)), ignored);
    set_save_dir(scores);
}

bool place_root(PlaceRoot root, const char* candidate, const char* base_path, const char* player_dir, char* out) {
    out[0] = '\0';
    switch (root) {
        case PlaceRoot::named:
            if (candidate == nullptr) return false;
            std::snprintf(out, path_capacity, "%s", candidate);
            return true;
        // Succeeds with `out` empty, so callers must go by the return value and not by an empty
        // path.
        case PlaceRoot::current_dir: return true;
        case PlaceRoot::program_dir:
            if (base_path == nullptr) return false;
            std::snprintf(out, path_capacity, "%s", base_path);
            return true;
        case PlaceRoot::player_dir:
            if (player_dir == nullptr) return false;
            std::snprintf(out, path_capacity, "%s", player_dir);
            return true;
        case PlaceRoot::installed_standin:
            // Without the player's directory its scores would have no place.
            if (base_path == nullptr || installed_standin_path == nullptr || player_dir == nullptr) return false;
            // Joined without a separator, as SDL_GetBasePath ends its path with one: "/usr/games/"
            // gives "/usr/games/../share/games/molverik".
            std::snprintf(out, path_capacity, "%s%s", base_path, installed_standin_path);
            return true;
    }
    return false;
}

GamePlace find_game_dir(const char* candidate, const char* base_path, const char* player_dir) {
    for (const SearchPlace& place : search_places) {
        char root[path_capacity];
        if (!place_root(place.root, candidate, base_path, player_dir, root)) continue;
        char path[path_capacity];
        // No separator is added here either; the rows with a non-empty `below` all start from the
        // program's directory, which brings its own.
        std::snprintf(path, sizeof path, "%s%s", root, place.below);
        if (data_dir_has_game(path)) return place.place;
    }
    return game_not_found;
}

}  // namespace molverik
