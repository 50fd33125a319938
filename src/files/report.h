// The one way a failure reaches the player on standard error, from every part of the program.
#pragma once

#include <cstdio>
#include <string>

namespace molverik {

// "molverik: " and the message, a line of its own on standard error,
// written at once: a game ended from outside must not take it along.
void report_problem(const std::string& message);

// UTF-8 text onto stdout or stderr: into a Windows console as its own
// characters, whatever code page the console is set to.
void write_standard(std::FILE* stream, const char* text);

}  // namespace molverik
