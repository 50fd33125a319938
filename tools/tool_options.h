// What every tool of ours does with its command line first: --help, and output names that are options mistyped.
#pragma once

#include <cstdio>
#include <cstring>

namespace molverik::tools {

// "--help" or "-h" anywhere on the command line: the usage goes to standard
// output and the tool ends with status 0 (the caller returns when true).
inline bool answer_help(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}

// A command line the tool does not take: the usage on standard error, status 2.
inline int usage_error(const char* usage) {
    std::fputs(usage, stderr);
    return 2;
}

// An output named like an option ("--hepl", "-o") is a slip of the user's,
// not a place to write: true, with a message, for such a name.
inline bool refuse_option_as_output(const char* tool, const char* name) {
    if (name[0] != '-') return false;
    std::fprintf(stderr, "%s: will not write to \"%s\": it looks like an option (see %s --help)\n", tool, name, tool);
    return true;
}

}  // namespace molverik::tools
