// Text onto standard output and error where they take UTF-8 as it is.
#include "files/report.h"

namespace molverik {

void write_standard(std::FILE* stream, const char* text) { std::fputs(text, stream); }

}  // namespace molverik
