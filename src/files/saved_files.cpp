// The files the program writes (only the high-score table), kept apart from the read-only game files.
#include "files/saved_files.h"

#include "files/data_files.h"
#include "files/regular_file.h"
#include "files/replace_file.h"

namespace molverik {

char save_dir[1024] = "";

namespace {

const char* saved_files_prefix() { return save_dir[0] != '\0' ? save_dir : data_dir; }

}  // namespace

void set_save_dir(const char* dir) { set_dir_prefix(save_dir, dir); }

std::FILE* open_saved_file(const char* name) {
    char path[path_capacity];
    if (!find_file_ci(saved_files_prefix(), name, path)) return nullptr;
    return open_regular_file(path);
}

bool save_data_file(const char* name, std::span<const std::uint8_t> bytes) {
    char path[path_capacity];
    // A new file takes the name as the game spells it, so a save never makes
    // a second file beside one in another letter case.
    if (!find_file_ci(saved_files_prefix(), name, path)) join_path(path, saved_files_prefix(), name);
    return replace_file(path, bytes);
}

}  // namespace molverik
