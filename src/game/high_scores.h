// The high-score table: the DOS game's "HISCORE.QRD", its built-in stand-in, showing it and adding an entry.
#pragma once

#include <array>
#include <cstdio>

namespace molverik {

inline constexpr int high_score_line_size = 256;

extern const std::array<const char*, 12> default_high_scores;

struct HighScoreReader {
    std::FILE* file = nullptr;  // null: the built-in table
    int line_count = 0;
};

// Next line into `line` (256 bytes), always terminated.
void read_high_score_line(HighScoreReader* reader, char* line);

extern int score;  // final score of the last game

void show_high_scores();
void add_high_score();

}  // namespace molverik
