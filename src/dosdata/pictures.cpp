// The three 320x200 RIX3 pictures that lie inside the DOS game's executables.
#include "dosdata/pictures.h"

namespace molverik {

}  // namespace molverik
