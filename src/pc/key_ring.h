// The BIOS-style key buffer and the mouse driver's state, as the event pump fills them.
#pragma once

#include <array>
#include <cstdint>

namespace molverik {

// Bytes 1..255 are characters and control codes; a 0 is always followed by
// a PC scan code. Empty when head == tail; holds at most 63 bytes.
extern std::array<std::uint8_t, 64> key_ring;
extern std::int32_t key_head;  // next byte to read
extern std::int32_t key_tail;  // next free slot

// The DOS mouse driver's mode 13h space: x 0..639 (two per pixel), y 0..199.
extern std::int32_t mouse_x;
extern std::int32_t mouse_y;
extern bool mouse_left_down;
extern bool mouse_press_pending;         // a left press the game has not asked about
extern std::uint32_t mouse_press_frame;  // frame_counter at the last left press
// The driver's show/hide counter: the pointer is drawn while it is 0 or
// more. -1 at start and after every video mode switch.
extern std::int32_t mouse_pointer_level;

void push_key(std::uint8_t code);
void push_extended_key(std::uint8_t scan);  // needs two free slots, or drops both

// Typed UTF-8 text into the ring as code page 437 codes; unknown characters,
// malformed bytes and code point 0 are dropped.
void push_text_input(const char* utf8);

// The inverse letterbox: a window position in a window_w x window_h window
// to the mouse position, clamped. A window with no content area changes nothing.
void set_mouse_from_window(int window_x, int window_y, int window_w, int window_h);

bool key_ring_empty();
std::uint8_t take_key();  // the ring must not be empty

}  // namespace molverik
