// The files the program writes (only the high-score table), kept apart from the read-only game files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

namespace molverik {

// Where the files the program writes live (only the high-score table):
// empty means data_dir. Same rules as set_data_dir.
extern char save_dir[1024];
void set_save_dir(const char* dir);

// The file `name` of save_dir (or data_dir), looked up in any letter case as
// open_data_file does, opened for reading; null when there is none.
std::FILE* open_saved_file(const char* name);

// Writes `bytes` as the whole new content of the file `name` of save_dir (or
// data_dir): an existing file in any letter case is replaced, else a new one
// is made under `name` as spelt. false: nothing was written and no old file
// changed (the entry is lost, as when the DOS game could not open the file).
bool save_data_file(const char* name, std::span<const std::uint8_t> bytes);

}  // namespace molverik
