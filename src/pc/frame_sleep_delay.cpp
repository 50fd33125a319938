// The frame clock's sleep where SDL_Delay is the only one (a browser, where it lets the page's event loop run).
#include "pc/sdl_display.h"

namespace molverik {

// SDL_Delay may oversleep by about a millisecond.
std::uint64_t frame_sleep_late_ns() { return 1000000; }

// Whole milliseconds; less than one is spun, not slept.
void frame_sleep_ns(std::uint64_t ns) {
    const auto ms = static_cast<std::uint32_t>(ns / 1000000);
    if (ms > 0) SDL_Delay(ms);
}

}  // namespace molverik
