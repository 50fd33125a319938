// The game as the player meets it: sound set-up, intro, title menu, story, cheat page, farewell.
#pragma once

#include <cstdint>

namespace molverik {

extern int sound_menu_flag;  // the command line asked for the sound-card menus
extern int sound_device;     // 255: no sound, and no waits after speech
extern int sample_rate;
extern int menu_choice;
extern int quit_requested;
// 1: run_game starts the generator at fixed_seed, so that a game can be
// played again draw for draw; 0: at the clock, as the DOS game did.
extern int fixed_seed_given;
extern std::uint32_t fixed_seed;

// A seed from the clock, as a game without --seed starts with.
std::uint32_t clock_seed();

void run_game();

}  // namespace molverik
