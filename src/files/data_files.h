// Case-insensitive access to the DOS game's files in the data directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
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

// 1 when `name` exists under dir_prefix (empty or ending in a separator):
// the exact name first, else the first directory entry that equals it with
// only A-Z folded. found_path (path_capacity bytes) gets the path on disk.
int find_file_ci(const char* dir_prefix, const char* name, char* found_path);

// The path that open_data_file(name, mode) opens: the file found in any
// letter case, or, for a mode starting with 'w', data_dir + name as given.
// false when a read finds nothing. path holds path_capacity bytes.
bool data_file_path(const char* name, const char* mode, char* path);

// fopen of data_file_path; null when nothing is found for reading.
std::FILE* open_data_file(const char* name, const char* mode);

// The whole file of data_dir in memory; an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> load_data_file(const char* name);

}  // namespace molverik
