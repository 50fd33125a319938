// Start-up on Linux and the browser: standard output and error are already where the user looks.
#include "main/platform_start.h"

namespace molverik {

void connect_standard_streams() {}

}  // namespace molverik
