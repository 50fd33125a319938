// The frame counter and the arithmetic of the 70.086 Hz frame schedule.
#pragma once

#include <cstdint>

namespace molverik {

inline constexpr double frame_rate = 70.086;

extern std::uint64_t frame_deadline;  // counter time at which this frame ends; 0: none yet
extern std::uint32_t frame_counter;   // frames presented; wraps

// Counter ticks of one frame period.
std::uint64_t ticks_per_frame(std::uint64_t perf_frequency);

// The deadline of the next frame: one period after the old deadline while
// the lag stays within eight periods, else one period after now.
std::uint64_t next_frame_deadline(std::uint64_t deadline, std::uint64_t now, std::uint64_t period);

// Nanoseconds to sleep before spinning to the deadline, with a timer that
// may wake up to `timer_late_ns` after the time asked (0: spin).
std::uint64_t pacing_sleep_ns(std::uint64_t deadline, std::uint64_t now, std::uint64_t perf_frequency,
                              std::uint64_t timer_late_ns);

}  // namespace molverik
