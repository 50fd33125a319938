// The high-score file "HISCORE.QRD" as the DOS game reads and writes it: its lines, its built-in stand-in, a clean table, a new table.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>

namespace molverik {

inline constexpr int high_score_line_size = 256;

extern const std::array<const char*, 12> default_high_scores;

// A table of twelve short lines takes a few hundred bytes; a reader takes no
// more than this from a file, and sees its end there.
inline constexpr long high_score_read_limit = 1L << 20;

struct HighScoreReader {
    std::FILE* file = nullptr;  // null: the built-in table
    int line_count = 0;
    long bytes_taken = 0;  // from the file, up to high_score_read_limit
};

// Next line into `line` (256 bytes), always terminated.
void read_high_score_line(HighScoreReader* reader, char* line);

// Whether a table reads whole, as the game writes one: twelve lines, names
// without control codes and scores that are whole numbers, each line within
// 255 bytes, nothing after them but a Ctrl-Z. A table that is not is copied
// aside before a save replaces it with what could be read of it.
bool high_score_table_is_clean(std::span<const std::uint8_t> bytes);

// The same for an open table file, read from its start (up to the reader's
// limit; a longer file is not clean), and left at its start again.
bool high_score_file_is_clean(std::FILE* file);

// The new table as the DOS game wrote it: the first five old entries (the
// ten kept lines) in their order, with the entry of `name` and `score` at
// `place` (1..6); twelve lines with CR LF. The bytes stay valid until the
// next call.
std::span<const std::uint8_t> format_high_score_table(const char (&kept_lines)[10][high_score_line_size], int place,
                                                      const char* name, int score);

}  // namespace molverik
