// What a platform provides to the emulated PC: the window, its input, and the clock every wait runs on.
//
// Four platforms implement these functions, and each program links exactly
// one of them:
// - SDL on the desktop: display.cpp, events.cpp, frame_clock.cpp with
//   window_place.cpp and desktop_*.cpp (the library `pc_sdl`);
// - the browser: src/web/display_web.cpp with the desktop's events.cpp and
//   frame_clock.cpp (the library `pc_web`);
// - the tests: tests/support/scripted_platform.cpp, scripted input on a
//   virtual clock;
// - demos played in Node: src/demo/demo_platform.cpp, nothing but a demo.
// Each calls the demo hooks of src/demo/demo.h from its pump_events,
// present_frame, delay_ms, get_ticks and display_close, so that a game is
// recorded and played back at this seam on any of them.
// Everything else of the emulated PC (video memory, the text console, the key
// ring, the input queries, the renderer) is plain code over the emulated state
// and is the same on every platform. All of it runs on the game thread.
#pragma once

#include <cstdint>

namespace molverik {

// Opens the window that shows the emulated screen (and starts SDL with its
// audio subsystem where there is SDL), then switches to the blank text screen
// with set_video_mode(3). 1 on success; 0 when it cannot, the reason already
// on standard error. Called once, before any other function here.
int display_open(const char* title);

// Closes the audio device first (its callback must stop before anything goes
// away under it), then the window, then SDL. The program ends after it.
void display_close();

// Takes all pending input into the emulated keyboard and mouse: keys and
// typed text into the key ring, the mouse into the driver's 640x200 space and
// its left button. Window commands (fullscreen) are carried out here; a quit
// request closes the display and ends the process with status 0, from inside
// whatever wait the game is in. Called at the start of every frame and by the
// input queries; it never waits.
void pump_events();

// Sets the emulated mouse from a position in the window's units, through the
// 4:3 letterbox that the picture is drawn in; outside the picture it lands on
// the nearest edge.
void map_window_to_mouse(int window_x, int window_y);

// Switches between a window and fullscreen; a platform without either does nothing.
void toggle_fullscreen();

// One frame of the 70.086 Hz clock: pump_events, show the emulated screen as
// it is now, wait until the frame's deadline, then add one to frame_counter.
// A frame that comes late is caught up while the lag stays within eight
// periods; a longer lag starts a new schedule from the present moment.
void present_frame();

// Waits one frame: present_frame and nothing else.
void wait_frame();

// Waits `ms` milliseconds of the clock, presenting frames on their schedule
// meanwhile. The time is looked at before any frame, so 0 or less returns at
// once; the wait ends at the first look after the time is up.
void delay_ms(int ms);

// Milliseconds since the platform started, wrapping at 2^32.
std::uint32_t get_ticks();

}  // namespace molverik
