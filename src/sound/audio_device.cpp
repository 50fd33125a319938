// The SDL playback device and its lock, the only link between the game and audio threads.
#include "sound/audio_device.h"

#include <SDL.h>

namespace molverik {

std::uint32_t audio_device_id = 0;

}  // namespace molverik
