// Keyboard and mouse queries in the manner of a DOS console library and mouse driver.
#include "pc/input.h"

namespace molverik {

std::int32_t key_poll_frame = -1;
std::int32_t mouse_pointer_level = -1;

}  // namespace molverik
