// Case-insensitive access to the DOS game's files in the data directory.
#include "files/data_files.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <new>

#include "files/native_files.h"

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

void join_path(char* out, const char* prefix, const char* name) {
    std::snprintf(out, path_capacity, "%s%s", prefix, name);
}

}  // namespace

void set_data_dir(const char* dir) {
    if (dir == nullptr || dir[0] == '\0') {
        data_dir[0] = '\0';
        return;
    }
    std::size_t n = std::strlen(dir);
    if (n > 1022) n = 1022;
    std::memcpy(data_dir, dir, n);
    data_dir[n] = '\0';
    if (data_dir[n - 1] != '/' && data_dir[n - 1] != '\\') {
        data_dir[n] = '/';
        data_dir[n + 1] = '\0';
    }
}

int find_file_ci(const char* dir_prefix, const char* name, char* found_path) {
    join_path(found_path, dir_prefix, name);
    if (exact_file_exists(found_path)) return 1;
    DirectoryScan* dir = open_directory(dir_prefix[0] != '\0' ? dir_prefix : ".");
    if (dir == nullptr) return 0;
    int found = 0;
    while (const char* entry = next_directory_entry(dir)) {
        if (same_name_ignoring_ascii_case(entry, name)) {
            join_path(found_path, dir_prefix, entry);
            found = 1;
            break;
        }
    }
    close_directory(dir);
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
    return open_file(path, mode);
}

std::optional<std::vector<std::uint8_t>> load_data_file(const char* name) {
    std::FILE* file = open_data_file(name, "rb");
    if (file == nullptr) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> result;
    // A directory opens for reading on Linux and reports a huge size: only
    // regular files count as readable.
    struct stat info {};
    long length = -1;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
    }
    if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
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
