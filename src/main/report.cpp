// The one way a failure of the start reaches the player, on every platform.
#include "files/report.h"
#include "main/start_error.h"

namespace molverik {

void report_start_failure(const char* message) {
    report_problem(message);
    show_start_error(message);
}

}  // namespace molverik
