// The frame clock's sleep on Linux: absolute, on the monotonic clock.
#include <cerrno>
#include <ctime>

#include "pc/sdl_display.h"

namespace molverik {

// The thread's default timer slack of 50 us and the scheduler's latency,
// which stays under 0.2 ms on a busy desktop.
std::uint64_t frame_sleep_late_ns() { return 200000; }

// SDL's counter may run on another clock (the raw monotonic one, which is
// not slewed), so the sleep is measured from the monotonic clock's own now.
// Its end is absolute: a signal that breaks the sleep does not move it.
void frame_sleep_ns(std::uint64_t ns) {
    timespec wake{};
    clock_gettime(CLOCK_MONOTONIC, &wake);
    const std::uint64_t end_ns = static_cast<std::uint64_t>(wake.tv_nsec) + ns;
    wake.tv_sec += static_cast<std::time_t>(end_ns / 1000000000u);
    wake.tv_nsec = static_cast<long>(end_ns % 1000000000u);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
}

}  // namespace molverik
