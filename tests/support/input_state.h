// The keyboard and mouse state as a freshly started program has it, for test fixtures.
#pragma once

#include "pc/input.h"
#include "pc/key_ring.h"

namespace molverik::testing {

inline void reset_keyboard_and_mouse() {
    key_head = 0;
    key_tail = 0;
    key_poll_frame = -1;
    mouse_x = 0;
    mouse_y = 0;
    mouse_left_down = false;
    mouse_press_pending = false;
    mouse_press_frame = 0;
    mouse_pointer_level = -1;
    mouse_ask_frame = -1;
    graphics_key_look_frame = -1;
    key_waiting = false;
    line_waiting = false;
}

}  // namespace molverik::testing
