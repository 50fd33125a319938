// What `molverik --version` prints, the same on every system.
#include "main/usage.h"

namespace molverik {

const char version_text[] = "molverik " MOLVERIK_VERSION "\n";

}  // namespace molverik
