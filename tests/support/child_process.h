// Test code run in a forked child: as another user, or under a time limit, so that a hang or a dropped privilege stays out of the test process.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace molverik::testing {

// A user the child becomes: numeric ids only, no entry in /etc/passwd needed.
struct Player {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;  // supplementary groups
};

// Runs `body` in a child, as `player` when one is given, and returns what
// it returned as the child's exit status (0..255); -1 when the child did
// not exit by itself, as when `seconds` passed first (a hang is a failure,
// never a hung test run); 125 when the child could not become `player`.
inline int run_in_child(const std::function<int()>& body, unsigned seconds, const Player* player = nullptr) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        alarm(seconds);
        if (player != nullptr && (setgroups(player->groups.size(), player->groups.data()) != 0 ||
                                  setgid(player->gid) != 0 || setuid(player->uid) != 0)) {
            _exit(125);
        }
        _exit(body() & 0xFF);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace molverik::testing
