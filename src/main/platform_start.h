// What the program does first on its platform, before anything is written.
#pragma once

namespace molverik {

// Windows: a GUI program started from a console gets its standard output
// and error joined to that console, so --help and the start-up messages
// show there too. Elsewhere nothing is needed.
void connect_standard_streams();

}  // namespace molverik
