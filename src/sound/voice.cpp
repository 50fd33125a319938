// The sound device's voices and the process-wide sound state the mixer reads.
#include "sound/voice.h"

namespace molverik {

}  // namespace molverik
