// What the program does first on its platform, before anything is reported.
#pragma once

namespace molverik {

// Windows: a GUI program started from a console gets its standard error
// joined to that console, so start-up messages show there too. Elsewhere
// nothing is needed.
void connect_standard_error();

}  // namespace molverik
