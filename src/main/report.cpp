// The one way a failure of the start reaches the player, on every platform.
#include <cstdio>

#include "main/platform_start.h"
#include "main/start_error.h"

namespace molverik {

void report_notice(const char* message) {
    write_standard(stderr, "molverik: ");
    write_standard(stderr, message);
    write_standard(stderr, "\n");
}

void report_start_failure(const char* message) {
    report_notice(message);
    show_start_error(message);
}

}  // namespace molverik
