/*
 * Keeps an observable online status current: initialization sets it once, then a routine checks
 * again after each unscaled interval for as long as the manager's lifetime bag holds it.
 */
#include "framework/network/MNetwork.h"

#include "platform/async/FrameRoutine.h"
#include "platform/services/NetworkReachability.h"

namespace wf {

namespace {
FrameRoutine CheckEvery(ObservableValue<InternetStatus>& status) {
    for (;;) {
        co_yield RoutineWait::Seconds(MNetwork::CheckIntervalSeconds, TimeScaleType::UNSCALED);
        status.SetValue(MNetwork::GetStatus());
    }
}
} // namespace

InternetStatus MNetwork::GetStatus() {
    return NetworkReachability::IsReachable() ? InternetStatus::Reachable : InternetStatus::NotReachable;
}

AsyncTask<> MNetwork::ManagerInitialization() {
    // Set here because the loop waits a full interval before its own first check.
    Status.SetValue(GetStatus());
    LifetimeDisposables.Add(StartRoutine(CheckEvery(Status)));
    co_return;
}

} // namespace wf
