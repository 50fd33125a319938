// The effect voice: one-shot module instruments and the game's speech samples.
#include "sound/effects.h"

namespace molverik {

}  // namespace molverik
