// The command line and the search for the directory that holds the DOS game's files.
#include "main/game_dir.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/data_files.h"
#include "files/saved_files.h"
#include "main/platform_start.h"

namespace molverik {

// A decimal seed that fits the generator's 32 bits, nothing before or after it.
static bool parse_seed(const char* text, std::uint32_t& seed) {
    if (text[0] < '0' || text[0] > '9') return false;
    std::uint64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(*c - '0');
        if (value > 0xFFFFFFFFu) return false;
    }
    seed = static_cast<std::uint32_t>(value);
    return true;
}

CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sound-menu") == 0) {
            line.sound_menu = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            line.help = true;
        } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
            line.fullscreen = 1;
        } else if (std::strcmp(argv[i], "--window") == 0) {
            line.fullscreen = 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            line.version = true;
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            if (i + 1 >= argc || !parse_seed(argv[i + 1], line.seed)) {
                line.error = "--seed needs a whole number from 0 to 4294967295";
                break;
            }
            line.seed_given = true;
            ++i;
        } else if (std::strcmp(argv[i], "--record") == 0 || std::strcmp(argv[i], "--play") == 0 ||
                   std::strcmp(argv[i], "--timedemo") == 0) {
            if (i + 1 >= argc) {
                line.error = "--record, --play and --timedemo need the demo's file";
                break;
            }
            const char*& demo = argv[i][2] == 'r' ? line.record : argv[i][2] == 'p' ? line.play : line.timedemo;
            demo = argv[++i];
        } else {
            line.directory = argv[i];
        }
    }
    const int demos = (line.record != nullptr) + (line.play != nullptr) + (line.timedemo != nullptr);
    if (line.error == nullptr && demos > 1) line.error = "only one of --record, --play and --timedemo at a time";
    // A demo holds the seed of its game.
    if (line.error == nullptr && line.seed_given && (line.play != nullptr || line.timedemo != nullptr)) {
        line.error = "--play and --timedemo take the seed from the demo, not from --seed";
    }
    return line;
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
