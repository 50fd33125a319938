// The system's file calls for the UTF-8 paths the program uses inside.
#pragma once

#include <cstdio>
#include <string>

namespace molverik {

// fopen of a UTF-8 path (on Windows through the UTF-16 call, so that
// paths with letters such as "ä" open whatever the code page).
std::FILE* open_file(const char* path, const char* mode);

// Whether the existing file `path` is stored under exactly the name the
// path ends in. Windows opens "HISCORE.QRD" for "hiscore.qrd" too; there
// the name on disk is compared byte for byte, so that the lookup behaves as
// on a system whose names keep their case. Elsewhere always true.
bool name_on_disk_is_exact(const char* path);

// The full path of the directory named by `dir_prefix` (empty: the working
// directory) with every link resolved and, on Windows, every name in its
// case on disk: one text for one directory. Empty when it cannot be found.
std::string canonical_dir(const char* dir_prefix);

// A directory being read: its entry names in the order the system gives them.
struct DirectoryScan;
DirectoryScan* open_directory(const char* path);        // null when it cannot be read
const char* next_directory_entry(DirectoryScan* scan);  // UTF-8 name; null at the end
void close_directory(DirectoryScan* scan);

}  // namespace molverik
