// The BIOS-style key buffer and the mouse driver's state, as the event pump fills them.
#include "pc/key_ring.h"

namespace molverik {

std::array<std::uint8_t, 64> key_ring{};
std::int32_t key_head = 0;
std::int32_t key_tail = 0;

std::int32_t mouse_x = 0;
std::int32_t mouse_y = 0;
bool mouse_left_down = false;
bool mouse_press_pending = false;
std::uint32_t mouse_press_frame = 0;

}  // namespace molverik
