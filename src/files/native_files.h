// The system's file calls for the UTF-8 paths the program uses inside.
#pragma once

#include <cstdio>

namespace molverik {

// fopen of a UTF-8 path (on Windows through the UTF-16 call, so that
// paths with letters such as "ä" open whatever the code page).
std::FILE* open_file(const char* path, const char* mode);

// 1 when `path` opens for reading under exactly the name it ends in. Windows
// would open "HISCORE.QRD" for "hiscore.qrd" too; there the name on disk
// must also equal the asked one byte for byte, so that the lookup behaves
// as on a case-sensitive system.
bool exact_file_exists(const char* path);

// A directory being read: its entry names in the order the system gives them.
struct DirectoryScan;
DirectoryScan* open_directory(const char* path);      // null when it cannot be read
const char* next_directory_entry(DirectoryScan* scan);  // UTF-8 name; null at the end
void close_directory(DirectoryScan* scan);

}  // namespace molverik
