// Start-up on Linux and the browser: standard error is already where the user looks.
#include "main/platform_start.h"

namespace molverik {

void connect_standard_error() {}

}  // namespace molverik
