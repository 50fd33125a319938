// The files the program writes (only the high-score table), kept apart from the read-only game files.
#include "files/saved_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/data_files.h"
#include "files/native_files.h"
#include "files/regular_file.h"
#include "files/replace_file.h"

namespace molverik {

char save_dir[1024] = "";

namespace {

char player_saves_dir[1024] = "";

// FNV-1a: a few stable bits of a path; not a secret, only a name.
std::uint32_t path_hash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::filesystem::path filesystem_path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The path of `name` in `prefix`: the file in any letter case, else the name
// as the game spells it, so that a save never makes a second file beside one
// in another case.
void saved_path(const char* prefix, const char* name, char* path) {
    if (!find_file_ci(prefix, name, path)) join_path(path, prefix, name);
}

bool save_in(const char* prefix, const char* name, std::span<const std::uint8_t> bytes) {
    char path[path_capacity];
    saved_path(prefix, name, path);
    return replace_file(path, bytes);
}

std::string fallback_of_data_dir() {
    if (player_saves_dir[0] == '\0' || save_dir[0] != '\0') return {};
    return fallback_save_dir(data_dir, player_saves_dir);
}

}  // namespace

void set_save_dir(const char* dir) { set_dir_prefix(save_dir, dir); }

void set_player_saves_dir(const char* dir) { set_dir_prefix(player_saves_dir, dir); }

std::string fallback_save_dir(const char* game_dir, const char* player_dir) {
    const std::string game = canonical_dir(game_dir);
    if (game.empty() || player_dir == nullptr || player_dir[0] == '\0') return {};
    std::string last = game.substr(game.find_last_of("/\\") + 1);
    if (last.empty() || last.back() == ':') last = "game";  // the root of a disk
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(path_hash(game)));
    char prefix[1024];
    set_dir_prefix(prefix, player_dir);
    return std::string(prefix) + last + "-" + hash + "/";
}

namespace {

// Where the file `name` is read: its path (path_capacity bytes) and the
// prefix of its folder; false when there is none.
bool saved_file_path(const char* name, char* path, std::string& folder) {
    folder = fallback_of_data_dir();
    if (!folder.empty() && find_file_ci(folder.c_str(), name, path)) return true;
    folder = save_dir[0] != '\0' ? save_dir : data_dir;
    return find_file_ci(folder.c_str(), name, path) != 0;
}

// The most of a file that keep_saved_file_copy copies: a table of any use
// is far smaller.
constexpr long copy_limit = 16L << 20;

}  // namespace

std::FILE* open_saved_file(const char* name) {
    char path[path_capacity];
    std::string folder;
    return saved_file_path(name, path, folder) ? open_regular_file(path) : nullptr;
}

FolderLock lock_saved_file(const char*, LockKind kind) {
    FolderLock lock = lock_folder(save_dir[0] != '\0' ? save_dir : data_dir, kind);
    if (lock.held() || save_dir[0] != '\0') return lock;
    const std::string fallback = fallback_of_data_dir();
    if (fallback.empty()) return lock;
    if (kind == LockKind::exclusive) {
        std::error_code ignored;
        std::filesystem::create_directories(filesystem_path(fallback), ignored);
    }
    return lock_folder(fallback.c_str(), kind);
}

CopyKept keep_saved_file_copy(const char* name, const char* copy_name) {
    char path[path_capacity];
    std::string folder;
    if (!saved_file_path(name, path, folder)) return CopyKept::failed;
    char copy_path[path_capacity];
    if (find_file_ci(folder.c_str(), copy_name, copy_path)) return CopyKept::older_one_there;
    std::FILE* file = open_regular_file(path);
    if (file == nullptr) return CopyKept::failed;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && static_cast<long>(bytes.size()) <= copy_limit) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    const bool whole = std::ferror(file) == 0 && static_cast<long>(bytes.size()) <= copy_limit;
    std::fclose(file);
    join_path(copy_path, folder.c_str(), copy_name);
    return whole && replace_file(copy_path, bytes) ? CopyKept::made : CopyKept::failed;
}

bool save_data_file(const char* name, std::span<const std::uint8_t> bytes) {
    if (save_dir[0] != '\0') return save_in(save_dir, name, bytes);
    const std::string fallback = fallback_of_data_dir();
    char path[path_capacity];
    // Once a table went to the fallback folder, it is the one that is kept up.
    if (!fallback.empty() && find_file_ci(fallback.c_str(), name, path)) return replace_file(path, bytes);
    if (save_in(data_dir, name, bytes)) return true;
    if (fallback.empty()) return false;
    std::error_code ignored;
    std::filesystem::create_directories(filesystem_path(fallback), ignored);
    return save_in(fallback.c_str(), name, bytes);
}

}  // namespace molverik
