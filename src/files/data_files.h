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

// set_data_dir's rule for any prefix buffer of 1024 bytes.
void set_dir_prefix(char* prefix, const char* dir);

// prefix followed by name into `out` (path_capacity bytes), cut to fit.
void join_path(char* out, const char* prefix, const char* name);

// 1 when `name` exists under dir_prefix (empty or ending in a separator):
// the exact name first, else the first directory entry that equals it with
// only A-Z folded. found_path (path_capacity bytes) gets the path on disk.
// The exact name counts only as a regular file that opens for reading.
int find_file_ci(const char* dir_prefix, const char* name, char* found_path);

// The path that open_data_file(name, mode) opens: the file found in any
// letter case, or, for a mode starting with 'w', data_dir + name as given.
// false when a read finds nothing. path holds path_capacity bytes.
bool data_file_path(const char* name, const char* mode, char* path);

// fopen of data_file_path; null when nothing is found for reading. A read
// opens only a regular file (open_regular_file): a FIFO, socket, device or
// directory is as unreadable.
std::FILE* open_data_file(const char* name, const char* mode);

// The whole file of data_dir in memory; an empty file gives an empty vector.
// A file longer than max_size fails like an unreadable one.
std::optional<std::vector<std::uint8_t>> load_data_file(const char* name, std::size_t max_size);

}  // namespace molverik
