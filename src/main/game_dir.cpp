// The command line and the search for the directory that holds the DOS game's files.
#include "main/game_dir.h"

#include <cstdio>
#include <cstring>

#include "files/data_files.h"

namespace molverik {

const char game_not_found_message[] =
    "Original MOLVERIK game files not found.\n"
    "\n"
    "Copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD,\n"
    "HISCORE.QRD and the *.PUH files into the \"data\" folder next to\n"
    "this program, or pass the game directory as the first argument.";

CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sound-menu") == 0) {
            line.sound_menu = true;
        } else {
            line.directory = argv[i];
        }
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

int find_game_dir(const char* candidate, const char* base_path) {
    if (candidate != nullptr && data_dir_has_game(candidate)) return 1;
    if (data_dir_has_game("")) return 1;
    if (base_path == nullptr) return 0;
    char path[path_capacity];
    if (data_dir_has_game(base_path)) return 1;
    std::snprintf(path, sizeof path, "%sdata", base_path);
    if (data_dir_has_game(path)) return 1;
    std::snprintf(path, sizeof path, "%s../Resources", base_path);
    return data_dir_has_game(path);
}

}  // namespace molverik
