// Runs a command line the way a user would, for tests of our programs.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace molverik::testing {

struct CommandRun {
    int status = -1;  // exit status, -1 when the command did not exit normally
    std::string err;  // what it wrote to standard error
};

// Runs `command` through the shell, keeping its standard error and dropping
// its standard output.
inline CommandRun run_command(const std::string& command) {
    CommandRun run;
    std::FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.err.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A path as one shell word.
inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace molverik::testing
