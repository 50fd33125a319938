// The system's file calls on Linux and the browser: paths are bytes, passed on as they are.
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <new>

#include "files/native_files.h"

namespace molverik {

struct DirectoryScan {
    DIR* dir = nullptr;
};

std::FILE* open_file(const char* path, const char* mode) { return std::fopen(path, mode); }

bool name_on_disk_is_exact(const char*) { return true; }

std::string canonical_dir(const char* dir_prefix) {
    char resolved[PATH_MAX];
    if (realpath(dir_prefix[0] != '\0' ? dir_prefix : ".", resolved) == nullptr) return {};
    return resolved;
}

DirectoryScan* open_directory(const char* path) {
    DIR* dir = opendir(path);
    return dir != nullptr ? new (std::nothrow) DirectoryScan{dir} : nullptr;
}

const char* next_directory_entry(DirectoryScan* scan) {
    const dirent* entry = readdir(scan->dir);
    return entry != nullptr ? entry->d_name : nullptr;
}

void close_directory(DirectoryScan* scan) {
    closedir(scan->dir);
    delete scan;
}

}  // namespace molverik
