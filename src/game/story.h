// The background story page's text, in UTF-8.
#pragma once

#include <array>

namespace molverik {

extern const char* const story_title;
extern const std::array<const char*, 19> story_lines;  // 78 characters each
extern const char* const story_last_line;              // 15 characters

}  // namespace molverik
