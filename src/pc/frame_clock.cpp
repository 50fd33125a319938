// The clock the whole game runs on: present a frame, wait frames or milliseconds.
#include "pc/frame_clock.h"

namespace molverik {

}  // namespace molverik
