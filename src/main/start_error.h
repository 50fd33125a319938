// How the program tells the user why it could not start: a message box on the desktop, the page in a browser.
#pragma once

namespace molverik {

// Shows a start-up failure to the user; returns once it has been shown.
void show_start_error(const char* message);

}  // namespace molverik
