#include "game/app/events/Events.h"

namespace wf {

// Created once at start and kept for the run: subscribers hold weak handles, so nothing dangles.
Signal<>& Events::AdSdkInitialised() {
    static Signal<> signal;
    return signal;
}
Signal<>& Events::GDPRAccepted() {
    static Signal<> signal;
    return signal;
}
Signal<>& Events::GDPRRefused() {
    static Signal<> signal;
    return signal;
}
Signal<>& Events::GameplayLaunched() {
    static Signal<> signal;
    return signal;
}

} // namespace wf
