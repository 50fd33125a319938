// The one way a failure of the start reaches the player, on every platform.
#include <cstdio>

#include "main/platform_start.h"
#include "main/start_error.h"

namespace molverik {

void report_notice(const char* message) {
    write_standard(stderr, "molverik: ");
    write_standard(stderr, message);
    write_standard(stderr, "\n");
    // Windows buffers standard error in a file: a game ended from outside
    // would take the line with it.
    std::fflush(stderr);
}

void report_start_failure(const char* message) {
    report_notice(message);
    show_start_error(message);
}

}  // namespace molverik
