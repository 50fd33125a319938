// Code page 437, the PC text-mode character set, and its conversions to and from UTF-8.
#include "pc/cp437.h"

namespace molverik {

}  // namespace molverik
