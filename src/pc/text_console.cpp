// The emulated 80x25 colour text screen and its teletype-style console.
#include "pc/text_console.h"

namespace molverik {

}  // namespace molverik
