// The game's random generator: a 32-bit linear congruential state.
#include "game/random.h"

namespace molverik {

}  // namespace molverik
