// Windows only: the UTF-8 the program uses inside, to and from the UTF-16 of the system's wide calls.
#pragma once

#include <string>

namespace molverik {

std::wstring utf16(const char* text);  // empty for text that is not UTF-8
std::string utf8(const wchar_t* text);

// A UTF-8 path as Windows' file calls take it: UTF-16, and a path too long
// for the old limit of 260 characters in its "\\?\" form (absolute, with
// backslashes), which any length may have. Empty for a path that is not UTF-8.
std::wstring native_path(const char* path);

}  // namespace molverik
