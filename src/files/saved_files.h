// The files the program writes (only the high-score table), kept apart from the read-only game files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "files/folder_lock.h"

namespace molverik {

// Where the files the program writes live (only the high-score table):
// empty means data_dir. Same rules as set_data_dir.
extern char save_dir[1024];
void set_save_dir(const char* dir);

// The player's own data folder ($XDG_DATA_HOME/molverik, %APPDATA%\molverik):
// where the table of a game folder that cannot be written goes instead, in a
// folder of its own (fallback_save_dir). Empty or null: nowhere, and such a
// save is lost. Only used while save_dir is empty.
void set_player_saves_dir(const char* dir);

// The folder, ending in "/", that keeps the table of the game folder
// `game_dir` (a data_dir prefix) in `player_dir` when the game folder cannot
// be written: the game folder's last name and a short hash of its full path,
// so that two folders of one name do not share it. Empty when the game
// folder cannot be found.
std::string fallback_save_dir(const char* game_dir, const char* player_dir);

// The file `name` of save_dir, or else of the fallback folder of data_dir once a save
// went there, or else of data_dir; looked up in any letter case as
// open_data_file does, opened for reading; null when there is none.
std::FILE* open_saved_file(const char* name);

// Writes `bytes` as the whole new content of the file `name` where
// open_saved_file reads it: an existing file in any letter case is replaced,
// else a new one is made under `name` as spelt. When data_dir cannot take it
// (a read-only folder or file, a read-only medium), it goes to the fallback folder of
// data_dir, which from then on holds the table. false: written nowhere, and
// no old file changed.
bool save_data_file(const char* name, std::span<const std::uint8_t> bytes);

// The table `name` held against other processes: exclusively from before
// the read that a save is made from until the save is done, shared while it
// is read to be shown. It is the folder's lock where the table is read;
// where that folder cannot be locked (on Windows one that cannot be
// written), its fallback folder's, made for an exclusive lock. An empty lock
// when none could be had in time: the caller goes on without one.
FolderLock lock_saved_file(const char* name, LockKind kind);

// Keeps the file `name`, as open_saved_file reads it, as `copy_name` beside
// it, unless a file of that name is there already.
enum class CopyKept { made, older_one_there, failed };
CopyKept keep_saved_file_copy(const char* name, const char* copy_name);

}  // namespace molverik
