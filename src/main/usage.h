// What `molverik --help` and `molverik --version` print.
#pragma once

namespace molverik {

// The short usage: the command line, the places searched and the keys.
extern const char usage_text[];

// "molverik" and the project's version, one line.
extern const char version_text[];

}  // namespace molverik
