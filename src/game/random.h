// The game's random generator: a 32-bit linear congruential state, drawn from by the rides and the score.
#pragma once

#include <cstdint>

namespace molverik {

extern std::uint32_t rand_seed;

// A value in 0..n-1 for n in 1..65536; advances the state one step.
std::uint32_t random(std::uint32_t n);

}  // namespace molverik
