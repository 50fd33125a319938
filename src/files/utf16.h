// Windows only: the UTF-8 the program uses inside, to and from the UTF-16 of the system's wide calls.
#pragma once

#include <string>

namespace molverik {

std::wstring utf16(const char* text);  // empty for text that is not UTF-8
std::string utf8(const wchar_t* text);

}  // namespace molverik
