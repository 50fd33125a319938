// Starts the sound device and mixes music, effects and speech into mono frames.
#include "sound/mixer.h"

namespace molverik {

}  // namespace molverik
