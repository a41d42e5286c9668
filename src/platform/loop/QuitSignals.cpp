/*
 * Swaps one handler in for both signals while an object lives and puts the earlier actions back
 * afterwards; the saved actions are shared by the process, so two objects must not overlap.
 */
#include "platform/loop/QuitSignals.h"

#include <csignal>

namespace wf {

namespace {
// A type the language lets a signal handler write while other code reads it.
volatile std::sig_atomic_t gQuitSignalled = 0;
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

extern "C" void OnQuitSignal(int) {
    gQuitSignalled = 1;
}
} // namespace

QuitSignals::QuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
}

bool QuitSignals::TakeRequest() {
    if (!gQuitSignalled) {
        return false;
    }
    // Signals arriving before this point count as one request.
    gQuitSignalled = 0;
    return true;
}

} // namespace wf
