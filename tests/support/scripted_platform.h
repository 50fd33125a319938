// A stand-in for the window, the event pump and the frame clock: scripted input, a virtual clock.
//
// Linked in place of `pc_sdl`, it makes present_frame instant: each frame
// advances frame_counter and a virtual millisecond clock by one period of the
// 70.086 Hz schedule, calls the observer a test installed, and pump_events
// delivers the scripted keys and mouse actions whose frame has come. A whole
// game runs in a fraction of a second and is read frame by frame.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace molverik::testing {

// Called once per presented frame, after the events and before the frame
// counts, where the real clock renders: the screen as the player would see it.
extern std::function<void()> frame_observer;

// Thrown from present_frame when a run presents more than frame_limit frames
// since the last reset: a game waiting for input the script never gives.
struct ScriptStalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};
extern std::uint32_t frame_limit;

// Forget the script and the observer; the virtual clock starts again at
// start_ms, frame_counter and the frame schedule at 0.
void reset_platform(std::uint32_t start_ms = 0);

// The virtual clock, in milliseconds (what get_ticks returns) and exactly.
std::uint32_t virtual_ms();
double virtual_ms_exact();

// Input delivered by the first pump_events at or after `frame` (a value of
// frame_counter). Events of one frame arrive in the order they were added.
void script_key(std::uint32_t frame, std::uint8_t code);
void script_extended_key(std::uint32_t frame, std::uint8_t scan);
void script_text(std::uint32_t frame, const std::string& utf8);
// Mouse positions are in the mouse driver's space: x 0..639, y 0..199.
void script_mouse_move(std::uint32_t frame, int x, int y);
void script_mouse_press(std::uint32_t frame, int x, int y);
void script_mouse_release(std::uint32_t frame);
// A press and its release seen by the same pump.
void script_click(std::uint32_t frame, int x, int y);

// A finger down and up again at a position in the mouse driver's space,
// seen by the same pump: what the touch layer makes of it.
void script_tap(std::uint32_t frame, int x, int y);

// Scripted input not yet delivered.
std::size_t script_pending();

}  // namespace molverik::testing
