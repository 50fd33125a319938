// Opening a game file for reading only when it is a plain file, so that no special file can block the program.
#pragma once

#include <cstdio>

namespace molverik {

// A stream on `path` when it names a regular file that opens for reading;
// null for anything else (missing, unreadable, a FIFO, socket, device or
// directory). Never waits on the file.
std::FILE* open_regular_file(const char* path);

// Whether open_regular_file(path) would succeed.
bool is_readable_regular_file(const char* path);

}  // namespace molverik
