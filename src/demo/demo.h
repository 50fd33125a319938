// Recording a game into a demo and playing one back, at the seam between the emulated PC and its platform.
//
// Every platform calls these hooks from its pump_events, present_frame,
// delay_ms and get_ticks (platform.h); with no demo they change nothing.
// Recording keeps what each pump brought into the key ring and the mouse
// driver (so touch and a phone's keyboard are kept as the keys and clicks
// they became) and every reading of the millisecond clock. Playback puts
// back exactly that, pump by pump, so the game draws, waits and shows the
// same frames; the platform's own input then only stops it.
#pragma once

#include <cstdint>
#include <string>

namespace molverik {

enum class DemoMode {
    off,
    record,
    play,      // at the game's own pace, in the window, with sound
    timedemo,  // as fast as the machine can, with no window or sound device
};
extern DemoMode demo_mode;

// Start-up, once sound_menu_flag is set and before display_open: "" when
// the demo started, else what the player is to be told (the caller tells
// it: a player's start in a message box too, a timedemo's on standard error
// alone). Recording writes the header (the
// program's version, the seed, whether the sound-card menus are shown, the hash of the game files in data_dir, the high-score table the
// game starts with) at once. Playback checks the whole demo against the game
// files, takes its seed into fixed_seed and its menus into sound_menu_flag,
// and keeps the game's saves in a
// folder of its own that goes away at exit, holding the demo's table.
std::string start_demo_recording(const char* path, std::uint32_t seed);
std::string start_demo_playback(const char* path, DemoMode mode);

inline bool demo_playing() { return demo_mode == DemoMode::play || demo_mode == DemoMode::timedemo; }

// Around the platform's own input in pump_events: before it takes any, and
// after. During playback the end puts the recorded input in place.
void demo_pump_begin();
void demo_pump_end();

// What get_ticks returns: the clock's reading, kept when recording; the
// recorded reading during playback.
std::uint32_t demo_ticks(std::uint32_t clock_ms);

// At the end of present_frame, after frame_counter counted the frame.
void demo_frame_end();

// delay_ms during playback: the recorded clock decides when it ends, and the
// recording whether each look at it waited or presented a frame.
void demo_delay_ms(int ms);

// present_frame of a timedemo: the recorded input, the frame rendered and
// taken into the picture checksum, its share of sound mixed into the sound
// checksum, the frame counted.
void demo_timedemo_frame();

// The player ended a playback (Esc, or closing the window): the process ends
// with status 0 from inside whatever wait the game is in.
[[noreturn]] void stop_demo_playback();

// From display_close, after the devices are closed: a recording gets its end
// record; a timedemo prints its figures, and a playback whose game ended
// before its demo did stops with status 1.
void demo_close();

}  // namespace molverik
