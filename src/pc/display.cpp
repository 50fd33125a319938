// The one window of the program, its renderer and the 4:3 letterbox.
#include "pc/display.h"

namespace molverik {

}  // namespace molverik
