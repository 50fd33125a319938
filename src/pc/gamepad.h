// A gamepad as the emulated PC's mouse and keys: the pointer, the left button, Esc, the menu lines and a letter picker.
#pragma once

#include <cstdint>

namespace molverik {

// What the gamepad holds in one frame. Axes are SDL's, -32768..32767.
struct PadState {
    bool connected = false;
    int left_x = 0;
    int left_y = 0;
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool a = false;
    bool b = false;
    bool x = false;
    bool start = false;
};

// Once a frame, the pad as it is now. The stick and the d-pad move the
// pointer (a full push crosses the map in under 1.5 s; a gentle one creeps a
// column at a time), A is the left button where the mouse is asked for and
// what a tap gives elsewhere: the highlighted menu line's key on a text
// screen (the d-pad moves the highlight), a space on a graphics screen. B is
// Esc. While the program reads a line without an on-screen keyboard
// (`on_screen_keyboard` false), the d-pad picks a letter, A types it, X
// erases and Start ends the line. A pad that goes away lets go of what it
// held and changes nothing else.
void gamepad_frame(const PadState& pad, bool on_screen_keyboard);

// The text row the d-pad highlights (0..24), or -1 when none is.
int gamepad_highlight_row();

// The letter picker's letters, in code page 437, and the one picked now
// (-1 while no picker shows).
inline constexpr char picker_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8F\x8E\x99 0123456789-";
int gamepad_picked_letter();

}  // namespace molverik
