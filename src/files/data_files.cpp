// Case-insensitive access to the DOS game's files in the data directory.
#include "files/data_files.h"

#include "files/regular_file.h"

#include <dirent.h>

#include <cctype>
#include <cstring>
#include <new>

namespace molverik {

char data_dir[1024] = "";

namespace {

// The game's files come from DOS (upper case) but the game asks for them in
// lower case, and the user may have copied them in any case. Only A-Z fold:
// tolower in the "C" locale, which a program starts in.
bool same_name_ignoring_ascii_case(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == '\0' && *b == '\0';
}

}  // namespace

void join_path(char* out, const char* prefix, const char* name) {
    std::snprintf(out, path_capacity, "%s%s", prefix, name);
}

void set_dir_prefix(char* prefix, const char* dir) {
    if (dir == nullptr || dir[0] == '\0') {
        prefix[0] = '\0';
        return;
    }
    std::size_t n = std::strlen(dir);
    if (n > 1022) n = 1022;
    std::memcpy(prefix, dir, n);
    prefix[n] = '\0';
    if (prefix[n - 1] != '/' && prefix[n - 1] != '\\') {
        prefix[n] = '/';
        prefix[n + 1] = '\0';
    }
}

void set_data_dir(const char* dir) { set_dir_prefix(data_dir, dir); }

int find_file_ci(const char* dir_prefix, const char* name, char* found_path) {
    join_path(found_path, dir_prefix, name);
    if (is_readable_regular_file(found_path)) return 1;
    DIR* dir = opendir(dir_prefix[0] != '\0' ? dir_prefix : ".");
    if (dir == nullptr) return 0;
    int found = 0;
    while (const dirent* entry = readdir(dir)) {
        if (same_name_ignoring_ascii_case(entry->d_name, name)) {
            join_path(found_path, dir_prefix, entry->d_name);
            found = 1;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool data_file_path(const char* name, const char* mode, char* path) {
    if (find_file_ci(data_dir, name, path)) return true;
    // A new file takes the name as the game spells it, so a write never
    // creates a second file beside one in another letter case.
    if (mode[0] == 'w') {
        join_path(path, data_dir, name);
        return true;
    }
    return false;
}

std::FILE* open_data_file(const char* name, const char* mode) {
    char path[path_capacity];
    if (!data_file_path(name, mode, path)) return nullptr;
    return mode[0] == 'r' ? open_regular_file(path) : std::fopen(path, mode);
}

std::optional<std::vector<std::uint8_t>> load_data_file(const char* name, std::size_t max_size) {
    std::FILE* file = open_data_file(name, "rb");
    if (file == nullptr) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> result;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length >= 0 && static_cast<unsigned long>(length) <= max_size && std::fseek(file, 0, SEEK_SET) == 0) {
        std::vector<std::uint8_t> data;
        try {
            data.resize(static_cast<std::size_t>(length));
        } catch (const std::bad_alloc&) {
            std::fclose(file);
            return std::nullopt;
        }
        if (data.empty() || std::fread(data.data(), 1, data.size(), file) == data.size()) {
            result = std::move(data);
        }
    }
    std::fclose(file);
    return result;
}

}  // namespace molverik
