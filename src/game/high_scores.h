// The high-score table on the screen: showing it, and adding the entry of a game that entered it.
#pragma once

namespace molverik {

extern int score;  // final score of the last game

void show_high_scores();
void add_high_score();

}  // namespace molverik
