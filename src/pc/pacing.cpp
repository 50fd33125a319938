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

std::uint64_t pacing_sleep_ns(std::uint64_t deadline, std::uint64_t now, std::uint64_t perf_frequency,
                              std::uint64_t timer_late_ns) {
    if (now >= deadline || perf_frequency == 0) return 0;
    // In two steps, so that a counter of any frequency stays within 64 bits.
    const std::uint64_t ticks = deadline - now;
    const std::uint64_t remaining_ns =
        ticks / perf_frequency * 1000000000u + ticks % perf_frequency * 1000000000u / perf_frequency;
    return remaining_ns > timer_late_ns ? remaining_ns - timer_late_ns : 0;
}

}  // namespace molverik
