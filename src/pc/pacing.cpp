// The frame counter and the arithmetic of the 70.086 Hz frame schedule.
#include "pc/pacing.h"

namespace molverik {

std::uint64_t frame_deadline = 0;
std::uint32_t frame_counter = 0;

namespace {

// A lag longer than this many periods (a stall, a blocking call) is dropped
// instead of being caught up with frames shown back to back.
constexpr std::uint64_t catch_up_periods = 8;

}  // namespace

std::uint64_t ticks_per_frame(std::uint64_t perf_frequency) {
    return static_cast<std::uint64_t>(static_cast<double>(perf_frequency) / frame_rate);
}

std::uint64_t next_frame_deadline(std::uint64_t deadline, std::uint64_t now, std::uint64_t period) {
    const bool on_schedule = deadline != 0 && deadline + catch_up_periods * period >= now;
    return (on_schedule ? deadline : now) + period;
}

std::uint32_t pacing_sleep_ms(std::uint64_t deadline, std::uint64_t now, std::uint64_t perf_frequency) {
    if (now >= deadline || perf_frequency == 0) return 0;
    const std::uint64_t remaining_ms = (deadline - now) * 1000 / perf_frequency;
    // The sleep stops a millisecond short: SDL_Delay may oversleep by about
    // that much, and the rest is spun on the counter.
    if (remaining_ms <= 1) return 0;
    return static_cast<std::uint32_t>(remaining_ms - 1);
}

}  // namespace molverik
