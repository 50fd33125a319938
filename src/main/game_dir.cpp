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

// One row for each option: a switch sets `flag`, an option with a value
// ("--name VALUE") stores the next argument in `value`.
struct OptionRow {
    const char* name;
    const char* short_name;  // or null
    bool CommandLine::*flag;
    const char* CommandLine::*value;
};

constexpr OptionRow option_rows[] = {
    {"--sound-menu", nullptr, &CommandLine::sound_menu, nullptr},
    {"--help", "-h", &CommandLine::help, nullptr},
    {"--version", nullptr, &CommandLine::version, nullptr},
};

const OptionRow* option_row(const char* arg) {
    for (const OptionRow& row : option_rows) {
        if (std::strcmp(arg, row.name) == 0 || (row.short_name != nullptr && std::strcmp(arg, row.short_name) == 0)) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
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
        } else if (i + 1 < argc) {
            line.*(row->value) = argv[++i];
        } else if (line.refused == nullptr) {
            line.refused = arg;
            line.value_missing = true;
        }
    }
    return line;
}

bool game_is_standin() {
    std::uint8_t title[sizeof standin_song_title] = {};
    const auto got = read_data_file("SAVELMA.QRD", title);
    return got && *got == sizeof title && std::memcmp(title, standin_song_title, sizeof title) == 0;
}

DirLack named_dir_lack(const char* dir) {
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
    if (n > 1022) n = 1022;
    std::memcpy(prefix, dir, n);
    prefix[n] = '\0';
    if (n > 0 && prefix[n - 1] != '/' && prefix[n - 1] != '\\') {
        prefix[n] = '/';
        prefix[n + 1] = '\0';
    }
    char found[path_capacity];
    return find_file_ci(prefix, name, found);
}

int data_dir_has_game(const char* dir) {
    if (!dir_has_file(dir, "MOLVERIK.EXE") || !dir_has_file(dir, "SAVELMA.QRD")) return 0;
    set_data_dir(dir);
    return 1;
}

bool player_data_dir(const char* xdg_data_home, const char* home, char* out) {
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

GamePlace find_game_dir(const char* candidate, const char* base_path, const char* player_dir) {
    if (candidate != nullptr && data_dir_has_game(candidate)) return game_in_candidate;
    if (data_dir_has_game("")) return game_in_current_dir;
    char path[path_capacity];
    if (base_path != nullptr) {
        if (data_dir_has_game(base_path)) return game_in_program_dir;
        std::snprintf(path, sizeof path, "%sdata", base_path);
        if (data_dir_has_game(path)) return game_in_program_data;
        std::snprintf(path, sizeof path, "%s../Resources", base_path);
        if (data_dir_has_game(path)) return game_in_program_resources;
    }
    if (player_dir == nullptr) return game_not_found;
    if (data_dir_has_game(player_dir)) return game_in_player_dir;
    if (base_path != nullptr && installed_standin_path != nullptr) {
        std::snprintf(path, sizeof path, "%s%s", base_path, installed_standin_path);
        if (data_dir_has_game(path)) return game_standin_installed;
    }
    return game_not_found;
}

}  // namespace molverik
