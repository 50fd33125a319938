// The 8x16 VGA text font in code page 437 order.
#include "pc/render.h"

namespace molverik {

}  // namespace molverik
