// MNetwork: whether the device is online, for the parts that only act while it is (the rate-us
// prompt sends the player to the store).
//
// Status is set from the operating system when the manager starts and checked again every
// CheckIntervalSeconds of real time while it runs (not every frame: a check is a system call and
// two file reads); subscribers hear only of changes. Owns the check routine, in its lifetime bag.
#pragma once

#include "framework/core/Manager.h"
#include "platform/reactive/ObservableValue.h"

namespace wf {

enum class InternetStatus : int { Reachable = 0, NotReachable = 1 };

class MNetwork final : public Manager<MNetwork> {
public:
    // Real seconds between two checks.
    static constexpr double CheckIntervalSeconds = 5.0;

    ObservableValue<InternetStatus> Status{InternetStatus::NotReachable};

    // NotReachable exactly when the platform reports no network at all.
    static InternetStatus GetStatus();

protected:
    AsyncTask<> ManagerInitialization() override;
};

} // namespace wf
