/*
 * Decides at start-up from the stored answer whether to prompt, then runs two detached waits in a
 * row: start delay and network, then the pre-show delay. Both waits are tied to the lifetime bag,
 * and the stored rating is read again after each delay, because the player can rate from the
 * settings at any moment. The popup itself records the answer that the next run's decision reads.
 */
#include "game/services/rateus/MRateUsShow.h"

#include "framework/modules/WallClock.h"
#include "framework/network/MNetwork.h"
#include "framework/ui/UIM.h"
#include "game/data/MData.h"
#include "game/services/rateus/RateUsStatus.h"
#include "game/services/rateus/UIPRateUsPopup.h"
#include "platform/async/Awaiters.h"
#include "platform/async/CancellationToken.h"

#include <fmt/format.h>

namespace wf {

AsyncTask<> MRateUsShow::ManagerInitialization() {
    _willShow = false;
    const bool found = co_await Managers::ResolveAllAsync(*this, "the rate-us popup never comes by itself",
                                                          _mData, _mNetwork);
    if (!found) {
        co_return;
    }
    _popup = co_await UIM::ResolveUIEntityAsync<UIPRateUsPopup>();
    if (!_popup) {
        LogError("UIPRateUsPopup is not available: the rate-us popup never comes by itself");
        co_return;
    }
    _currentStatus = _mData->RateUsStatus.Value();
    if (ShouldShow(_currentStatus)) {
        BindShowRateUs();
    }
}

bool MRateUsShow::ShouldShow(int stored) const {
    const std::optional<RateUsStatus> status = RateUsStatusFrom(stored);
    if (!status) {
        LogWarning(
            fmt::format("RateUsStatus {0} is none of the known answers: the prompt is not shown", stored));
        return false;
    }
    switch (*status) {
    case RateUsStatus::NeverShown:
        return true;
    case RateUsStatus::Closed: {
        // Both times are taken in UTC, so a change of time zone does not alter the gap. The
        // comparisons differ: exactly 23.0 hours is still too soon, while a count equal to the
        // maximum still asks. With the default of 2, the prompt returns after the first and second
        // close but not after the third.
        const double hours = double(WallClock::Now().ToUniversalTime().Ticks() -
                                    _mData->LastShownRateUsTime.Value().ToUniversalTime().Ticks()) /
                             double(DateTime::TicksPerSecond * 3600);
        return _mData->RateUsClosedCount.Value() <= _settings.MaxClosedTimesBeforeStopShowing &&
               hours > HoursBetweenPrompts;
    }
    case RateUsStatus::Rated5:
    case RateUsStatus::RatedLessThan5:
        return false;
    }
    return false;
}

bool MRateUsShow::RatedNow() const {
    return HasRated(_mData->RateUsStatus.Value());
}

void MRateUsShow::BindShowRateUs() {
    if (!_mData || !_mNetwork || !_popup) {
        return;
    }
    _willShow = true;
    // The task is detached by Forget(), so this token is the only handle that can end it; the
    // scope must be open when the task starts.
    AmbientToken::Scope owned(UntilSwitchedOff());
    ShowWhenDue().Forget();
}

void MRateUsShow::ActivateRateUsSequence() {
    AmbientToken::Scope owned(UntilSwitchedOff());
    ShowAfterPreShowDelay().Forget();
}

CancellationToken MRateUsShow::UntilSwitchedOff() {
    // Switching the manager off (or destroying it) clears the bag and so ends the wait.
    auto source = std::make_shared<CancellationTokenSource>();
    // The callback shares ownership of the source, which keeps it alive after this method returns.
    LifetimeDisposables.Add([source] { source->Cancel(); });
    return source->Token();
}

AsyncTask<> MRateUsShow::ShowWhenDue() {
    co_await Delay(double(_settings.SecondsSinceStartupToShow), TimeScaleType::UNSCALED);
    // Leaves before the network wait, which could otherwise last the whole run for a player who
    // has already rated.
    if (RatedNow()) {
        co_return;
    }
    co_await WaitUntil([this] { return _mNetwork->Status.Value() == InternetStatus::Reachable; });
    ActivateRateUsSequence();
}

AsyncTask<> MRateUsShow::ShowAfterPreShowDelay() {
    co_await Delay(double(_settings.PreShowDelaySeconds), TimeScaleType::UNSCALED);
    // Also catches a rating made while waiting for the network.
    if (RatedNow() || !_popup) {
        co_return;
    }
    // Set before showing, so that a close is recorded as an answer to the prompt.
    _popup->OpenedFromManager = true;
    _popup->Show(true).Forget();
}

} // namespace wf
