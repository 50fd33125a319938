// Case-insensitive access to the DOS game's files in the data directory.
#include "files/data_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "files/file_bundle.h"
#include "files/native_files.h"
#include "files/regular_file.h"

namespace molverik {

// Finds game files by name in any letter case and reads them from one of two sources: the
// directory named by data_dir, or the list in builtin_files. The list doubles as the switch: while
// it has entries, load_data_file and read_data_file look only there, and a name it lacks fails
// without a try on disk. Disk reads go through open_data_file, which relies on find_file_ci for
// the real spelling. Setting a directory empties the list, so the latest choice of source wins.
char data_dir[1024] = "";

namespace {

// The files of the game the program carries, when it plays them.
std::vector<BundledFile> builtin_files;

// The game's files come from DOS (upper case) but the game asks for them in
// lower case, and the user may have copied them in any case. Only A-Z fold:
// tolower in the "C" locale, which a program starts in.
bool same_name_ignoring_ascii_case(const char* a, const char* b) {
    // The cast keeps characters above 0x7F from reaching tolower as negative values, which it does
    // not accept.
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop stops at the shorter name's end, so a mere prefix ("A.EX" against "a.exe") fails
    // here.
    return *a == '\0' && *b == '\0';
}

const BundledFile* find_builtin_file(const char* name) {
    for (const BundledFile& file : builtin_files) {
        if (same_name_ignoring_ascii_case(file.name.c_str(), name)) return &file;
    }
    return nullptr;
}

}  // namespace

namespace {

// Sets failure only for a file over the limit; after any other failure it keeps the caller's
// value.
std::optional<std::vector<std::uint8_t>> load_from_disk(const char* name, std::size_t max_size, LoadError& failure) {
    std::FILE* file = open_data_file(name, "rb");
    if (file == nullptr) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> result;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    // Checked before the buffer is allocated; a file of exactly max_size bytes passes.
    if (length >= 0 && static_cast<unsigned long>(length) > max_size) {
        failure = LoadError::too_large;
    } else if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        std::vector<std::uint8_t> data;
        try {
            data.resize(static_cast<std::size_t>(length));
        } catch (const std::bad_alloc&) {
            std::fclose(file);
            return std::nullopt;
        }
        // A short read yields nothing rather than a partly filled vector.
        if (data.empty() || std::fread(data.data(), 1, data.size(), file) == data.size()) result = std::move(data);
    }
    std::fclose(file);
    return result;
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
    // Leaves room in the 1024 bytes for a separator and the terminator: with n = 1022 they land at
    // 1022 and 1023.
    if (n > 1022) n = 1022;
    std::memcpy(prefix, dir, n);
    prefix[n] = '\0';
    if (prefix[n - 1] != '/' && prefix[n - 1] != '\\') {
        prefix[n] = '/';
        prefix[n + 1] = '\0';
    }
}

void set_data_dir(const char* dir) {
    set_dir_prefix(data_dir, dir);
    builtin_files.clear();
}

// found_path is written even when the result is 0, so only the return value tells whether a file
// was found.
int find_file_ci(const char* dir_prefix, const char* name, char* found_path) {
    join_path(found_path, dir_prefix, name);
    if (is_readable_regular_file(found_path) && name_on_disk_is_exact(found_path)) return 1;
    DirectoryScan* dir = open_directory(dir_prefix[0] != '\0' ? dir_prefix : ".");
    if (dir == nullptr) return 0;
    int found = 0;
    while (const char* entry = next_directory_entry(dir)) {
        // The first match in directory order wins if several entries differ only in case.
        if (same_name_ignoring_ascii_case(entry, name)) {
            join_path(found_path, dir_prefix, entry);
            found = 1;
            break;
        }
    }
    close_directory(dir);
    return found;
}

std::FILE* open_data_file(const char* name, const char* mode) {
    char path[path_capacity];
    // An existing file is written under its spelling on disk, not the one asked for.
    if (find_file_ci(data_dir, name, path)) return mode[0] == 'r' ? open_regular_file(path) : open_file(path, mode);
    // A new file takes the name as the game spells it, so a write never
    // creates a second file beside one in another letter case.
    if (mode[0] != 'w') return nullptr;
    join_path(path, data_dir, name);
    return open_file(path, mode);
}

std::optional<std::vector<std::uint8_t>> load_data_file(const char* name, std::size_t max_size, LoadError* error) {
    LoadError failure = LoadError::unreadable;
    std::optional<std::vector<std::uint8_t>> result;
    if (!builtin_files.empty()) {
        if (const BundledFile* file = find_builtin_file(name)) {
            if (file->bytes.size() > max_size) {
                failure = LoadError::too_large;
            } else {
                result.emplace(file->bytes.begin(), file->bytes.end());
            }
        }
    } else {
        result = load_from_disk(name, max_size, failure);
    }
    // Tests whether there is a result, not whether it has bytes, so an empty file reports none.
    if (error != nullptr) *error = result ? LoadError::none : failure;
    return result;
}

std::optional<std::size_t> read_data_file(const char* name, std::span<std::uint8_t> buffer) {
    if (!builtin_files.empty()) {
        const BundledFile* file = find_builtin_file(name);
        if (file == nullptr) return std::nullopt;
        // A 16-byte buffer takes the first 16 bytes of a 100-byte file; a 10-byte file fills 10
        // and returns 10.
        const std::size_t n = std::min(buffer.size(), file->bytes.size());
        std::memcpy(buffer.data(), file->bytes.data(), n);
        return n;
    }
    std::FILE* file = open_data_file(name, "rb");
    if (file == nullptr) return std::nullopt;
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
    std::fclose(file);
    return n;
}

bool use_builtin_game(std::span<const std::uint8_t> bundle) {
    std::optional<std::vector<BundledFile>> files = read_file_bundle(bundle);
    if (!files) return false;
    // Searches the new list, not builtin_files, so a refused bundle leaves the current source as
    // it was.
    const auto holds = [&](const char* name) {
        return std::any_of(files->begin(), files->end(), [&](const BundledFile& file) {
            return same_name_ignoring_ascii_case(file.name.c_str(), name);
        });
    };
    if (!holds("MOLVERIK.EXE") || !holds("SAVELMA.QRD")) return false;
    // Must come before the move, since set_data_dir clears builtin_files.
    set_data_dir(nullptr);
    builtin_files = std::move(*files);
    return true;
}

}  // namespace molverik
