// The emulated VGA: 64 KB of mode 13h memory, the video mode and the DAC palette.
#include "pc/video.h"

namespace molverik {

}  // namespace molverik
