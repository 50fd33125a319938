// How the program tells the player why it could not start, and answers --help: where that player looks.
#pragma once

namespace molverik {

// Every failure that ends the start goes through here: on standard error
// prefixed "molverik: ", and shown to the player who may have no terminal
// (show_start_error). Returns once it has been shown.
void report_start_failure(const char* message);

// A message box on the desktop, the page in a browser.
void show_start_error(const char* message);

// The answer to --help or --version: on standard output, and where nobody
// sees that (a Windows program started without a console) in a message box.
void show_answer(const char* text);

}  // namespace molverik
