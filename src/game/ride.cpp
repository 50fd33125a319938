// The game proper: spoken destinations, clicks on the town map, the ride scene, money and lives.
#include "game/ride.h"

namespace molverik {

}  // namespace molverik
