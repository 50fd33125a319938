// The one way a failure reaches the player on standard error.
#include "files/report.h"

namespace molverik {

void report_problem(const std::string& message) {
    write_standard(stderr, ("molverik: " + message + "\n").c_str());
    // Windows buffers standard error in a file.
    std::fflush(stderr);
}

}  // namespace molverik
