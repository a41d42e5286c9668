// A game process killed at a moment of its own choosing, as a crash or a flat battery ends it: the
// test forks, the child plays until the moment and says so through a pipe, and the parent sends it
// SIGKILL there, so nothing the child had not flushed by then reaches the store.
#pragma once

#include "platform/store/PlayerStore.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace wf::test {

// How a killed child ended: whether it reached its moment, and its exit code when it did not.
struct KilledChildEnd {
    bool Reached = false;
    int ExitCode = 0;
};

// Runs body in a forked child. The child calls dieHere() at the moment it is to die (it never
// returns from it); a body that returns instead ends the child with its result, a non-zero code
// saying where it got stuck. The parent kills the child at its moment and reaps it.
inline KilledChildEnd RunKilledChild(const std::function<int(const std::function<void()>& dieHere)>& body) {
    int report[2];
    if (pipe(report) != 0) {
        return {false, -1};
    }
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return {false, -1};
    }
    if (child == 0) {
        close(report[0]);
        const int fd = report[1];
        const std::function<void()> dieHere = [fd] {
            // What the game flushed by its moment is written first: the store commits on a thread
            // of its own, and the moment is what the game had saved, not how fast the disk took it.
            if (!PlayerStore::Get().WaitForWrites()) {
                _exit(124);
            }
            const char reached = 1;
            if (write(fd, &reached, 1) != 1) {
                _exit(125);
            }
            for (;;) {
                pause(); // killed here
            }
        };
        _exit(body(dieHere));
    }
    close(report[1]);
    char reached = 0;
    const bool told = read(report[0], &reached, 1) == 1;
    close(report[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return {told, told || !WIFEXITED(status) ? 0 : WEXITSTATUS(status)};
}

} // namespace wf::test
