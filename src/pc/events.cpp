// The event pump: SDL input to the key ring and the mouse, and the window commands.
#include "pc/events.h"

namespace molverik {

}  // namespace molverik
