// Turns the emulated screen into true-colour frames: mode 19 with the mouse pointer, or VGA text.
#include "pc/render.h"

namespace molverik {

}  // namespace molverik
