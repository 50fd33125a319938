// The frame counter and the arithmetic of the 70.086 Hz frame schedule.
#include "pc/pacing.h"

namespace molverik {

std::uint64_t frame_deadline = 0;
std::uint32_t frame_counter = 0;

}  // namespace molverik
