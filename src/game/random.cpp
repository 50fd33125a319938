// The game's random generator: a 32-bit linear congruential state.
#include "game/random.h"

namespace molverik {

std::uint32_t rand_seed = 0;

std::uint32_t random(std::uint32_t n) {
    // The multiplier of Borland's Turbo Pascal Random; the result takes the
    // high 16 bits of the new state, so random(2) is its top bit.
    rand_seed = rand_seed * 134775813u + 1u;
    return ((rand_seed >> 16) * n) >> 16;
}

}  // namespace molverik
