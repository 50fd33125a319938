// Keyboard and mouse queries in the manner of a DOS console library and mouse driver.
#pragma once

#include <cstdint>

#include "pc/key_ring.h"  // mouse_pointer_level

namespace molverik {

extern std::int32_t key_poll_frame;  // frame_counter at the last key_pressed; -1 at start

// What the program waits for now, for input that is neither a keyboard nor
// a mouse (a tap) and for tests that must not send a key before the program
// looks for one. The mouse counts while it was asked for within the last
// two frames (the answer window asks every frame); a key from a poll that
// found none, or a read that waits, while no key is in the ring; a line
// while read_line runs.
enum class InputWait { none, mouse, key, line };
InputWait input_wait();
extern std::int64_t mouse_ask_frame;  // frame_counter at the last mouse query; -1 before any
// frame_counter at the last look for a key on a graphics screen, outside a
// loop that asks for the mouse; -1 before any. A tap while the program waits
// for nothing tells by it whether the screen has taken its key already.
extern std::int64_t graphics_key_look_frame;
extern bool key_waiting;
extern bool line_waiting;

int key_pressed();
int read_key();
void read_line(std::uint8_t* buf, int max_len);  // buf holds min(max_len, 127) + 1 bytes
void mouse_reset();
void mouse_show();
void mouse_hide();
int mouse_clicked();
void mouse_get_pos(int* x, int* y);
void mouse_set_pos(int x, int y);

}  // namespace molverik
