// SIGINT and SIGTERM as a request to quit: the handler only sets a flag, which backends read each
// frame and turn into a Quit event, so the game leaves through its normal quit path and saves.
#pragma once

namespace wf {

class QuitSignals {
public:
    // Installs the handlers (remembering the previous ones) for the scope of this object.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // True once a signal arrived; clears the flag.
    static bool TakeRequest();
};

} // namespace wf
