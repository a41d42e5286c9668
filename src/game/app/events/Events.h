// The application-wide signals: the advertising service finished its start-up, the player
// accepted or refused the privacy consent, the gameplay was launched.
#pragma once

#include "platform/reactive/Signal.h"

namespace wf {

class Events {
public:
    static Signal<>& AdSdkInitialised();
    static Signal<>& GDPRAccepted();
    static Signal<>& GDPRRefused();
    static Signal<>& GameplayLaunched();
};

} // namespace wf
