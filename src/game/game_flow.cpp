// The game as the player meets it: sound set-up, intro, title menu, story, cheat page, farewell.
#include "game/game_flow.h"

namespace molverik {

}  // namespace molverik
