// Keyboard and mouse queries in the manner of a DOS console library and mouse driver.
#pragma once

#include <cstdint>

#include "pc/key_ring.h"  // mouse_pointer_level

namespace molverik {

extern std::int32_t key_poll_frame;       // frame_counter at the last key_pressed; -1 at start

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
