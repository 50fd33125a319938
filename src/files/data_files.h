// Case-insensitive access to the DOS game's files in the data directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace molverik {

// Every path is formed in a buffer of this size and cut at one less.
inline constexpr std::size_t path_capacity = 1200;

// The data directory prefix: empty, or a path ending in "/" (or in a
// backslash the user gave). Set once at start by set_data_dir.
extern char data_dir[1024];

// Empty for a null or empty dir; else at most 1022 characters of dir with
// "/" appended unless it already ends in "/" or a backslash.
void set_data_dir(const char* dir);

// set_data_dir's rule for any prefix buffer of 1024 bytes.
void set_dir_prefix(char* prefix, const char* dir);

// prefix followed by name into `out` (path_capacity bytes), cut to fit.
void join_path(char* out, const char* prefix, const char* name);

// 1 when `name` exists under dir_prefix (empty or ending in a separator):
// the exact name first, else the first directory entry that equals it with
// only A-Z folded. found_path (path_capacity bytes) gets the path on disk.
// The exact name counts only as a regular file that opens for reading.
int find_file_ci(const char* dir_prefix, const char* name, char* found_path);

// The file `name` of data_dir, found in any letter case, or, for a mode
// starting with 'w', data_dir + name as given; null when a read finds
// nothing. A read opens only a regular file (open_regular_file): a FIFO,
// socket, device or directory is as unreadable.
std::FILE* open_data_file(const char* name, const char* mode);

// Why load_data_file gave nothing.
enum class LoadError { none, unreadable, too_large };

// The whole game file in memory; an empty file gives an empty vector. A file
// longer than max_size is not read: too_large, which callers report as a file
// whose content is wrong, since it opened fine.
std::optional<std::vector<std::uint8_t>> load_data_file(const char* name, std::size_t max_size,
                                                        LoadError* error = nullptr);

// The first buffer.size() bytes of the game file `name` (all of a shorter
// one): the count read, or nullopt when it cannot be opened.
std::optional<std::size_t> read_data_file(const char* name, std::span<std::uint8_t> buffer);

// The game files the program carries inside itself (a bundle of
// file_bundle.h): from now on load_data_file and read_data_file read them,
// in any letter case, in place of data_dir, which stays empty. false, and
// nothing changed, when the bundle does not hold MOLVERIK.EXE and SAVELMA.QRD.
// open_data_file and find_file_ci keep to the disk; set_data_dir ends it.
bool use_builtin_game(std::span<const std::uint8_t> bundle);

}  // namespace molverik
