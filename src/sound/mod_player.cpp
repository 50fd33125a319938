// Player of the game's four-channel MOD music module.
#include "sound/mod_player.h"

namespace molverik {

}  // namespace molverik
