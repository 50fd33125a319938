// The game as the player meets it: sound set-up, intro, title menu, story, cheat page, farewell.
#pragma once

namespace molverik {

extern int sound_menu_flag;  // the command line asked for the sound-card menus
extern int sound_device;     // 255: no sound, and no waits after speech
extern int sample_rate;
extern int menu_choice;
extern int quit_requested;

void run_game();

}  // namespace molverik
