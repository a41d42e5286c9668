// The ready-to-reset popup, which offers the player to start the finished continent again.
//
// Provided by the popup while it exists; without it the reset is never offered.
#pragma once

namespace wf {

class IResetOffer {
public:
    virtual ~IResetOffer() = default;
    // Shows the popup with its show animation, without waiting for it.
    virtual void ShowReadyToResetPopup() = 0;
};

} // namespace wf
