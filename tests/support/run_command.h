// Runs a command line the way a user would, for tests of our programs.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace molverik::testing {

struct CommandRun {
    int status = -1;  // exit status, -1 when the command did not exit normally
    std::string err;  // what it wrote to standard error (run_command)
    std::string out;  // what it wrote to standard output (run_command_output)
};

// Runs a shell command line and returns its exit status, with what it
// wrote to the pipe appended to `text`.
inline int run_piped(const std::string& line, std::string* text) {
    std::FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text->append(buffer, n);
    const int raw = pclose(pipe);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs `command` through the shell, keeping its standard error and dropping
// its standard output.
inline CommandRun run_command(const std::string& command) {
    CommandRun run;
    run.status = run_piped(command + " 2>&1 >/dev/null", &run.err);
    return run;
}

// Runs `command` through the shell, keeping its standard output and
// dropping its standard error.
inline CommandRun run_command_output(const std::string& command) {
    CommandRun run;
    run.status = run_piped(command + " 2>/dev/null", &run.out);
    return run;
}

// A path as one shell word.
inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace molverik::testing
