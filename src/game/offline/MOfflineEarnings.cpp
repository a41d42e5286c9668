/*
 * Turns the gap between two wall clock readings into money. Each frame with play time advances the
 * rate and moves _lastSeen; a start, a resume or a regained focus compares _lastSeen with the
 * clock and pays a share of the rate for the gap. Both values are written when MData signals
 * Saving, so they travel with the record. The order at start matters: the store is read before the
 * first payment, and that payment runs before a later frame can overwrite _lastSeen.
 */
#include "game/offline/MOfflineEarnings.h"

#include "framework/modules/WallClock.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace wf {

namespace {

// Compares in UTC, so moments of different kinds still subtract properly; negative when to lies
// before from.
double MinutesBetween(const DateTime& from, const DateTime& to) {
    return double(to.ToUniversalTime().Ticks() - from.ToUniversalTime().Ticks()) /
           double(DateTime::TicksPerSecond * 60);
}

} // namespace

AsyncTask<> MOfflineEarnings::ManagerInitialization() {
    const bool found =
        co_await Managers::ResolveAllAsync(*this, "nothing is paid for time away", _mData, _mMeta, _mConfig);
    if (!found || !Enabled()) {
        co_return;
    }
    _rate = IncomeRate(double(_mConfig->Core().OfflineRateMinutes) * 60.0);
    _unseen = {};
    UnseenAmount.SetValue(0.0);
    // Must follow the new _rate above, because a stored rate is seeded into it.
    ReadStored();
    LifetimeDisposables.Add(
        _mMeta->IncomeAdded.Subscribe([this](const double& income) { _rate.Add(income); }));
    LifetimeDisposables.Add(Engine::Current().EveryUpdate().Subscribe([this] { CountPlay(); }));
    LifetimeDisposables.Add(_mData->Saving.Subscribe([this] { WriteStored(); }));
    LifetimeDisposables.Add(_mMeta->ContinentResetting.Subscribe([this] {
        // The fresh continent earns from nothing: a rate of the finished one would pay it a fortune.
        _rate.Clear();
    }));
    // Comes after the Saving subscription, so the save that a payment makes also writes the moment
    // and the rate.
    PayForTimeAway();
}

bool MOfflineEarnings::Enabled() const {
    return _mConfig && _mConfig->Core().OfflineEarningsEnabled;
}

void MOfflineEarnings::ReadStored() {
    _lastSeen.reset();
    if (Store().HasKey(LastSeenKey)) {
        const DateTime none(0, DateTimeKind::Utc);
        const DateTime seen = GetDateTimeFromPrefs(LastSeenKey, none);
        if (!(seen == none)) {
            _lastSeen = seen;
        } else {
            LogWarning(fmt::format("{} holds no moment: nothing is paid for the time away before this start",
                                   LastSeenKey));
        }
    }
    const float stored = GetFloatFromPrefs(RateKey, 0.0f);
    // Asks twice with different fallbacks: a stored number can equal -1 or -2 but not both, so
    // getting both back means the key holds something other than a float.
    const bool otherKind = Store().HasKey(RateKey) && GetFloatFromPrefs(RateKey, -1.0f) == -1.0f &&
                           GetFloatFromPrefs(RateKey, -2.0f) == -2.0f;
    if (otherKind || !std::isfinite(stored) || stored < 0.0f) {
        LogWarning(fmt::format("{} holds {}, which no play measures: the income is measured again from 0",
                               RateKey, otherKind ? std::string("no number") : fmt::format("{}", stored)));
        _rate.Clear();
    } else if (stored > 0.0f) {
        _rate.Seed(double(stored));
    }
}

void MOfflineEarnings::WriteStored() {
    if (_lastSeen) {
        SetDateTimeToPrefs(LastSeenKey, *_lastSeen);
    }
    // Converting a double beyond float's range is undefined, so the rate is capped first.
    const double rate = std::min(_rate.PerMinute(), double(std::numeric_limits<float>::max()));
    SetFloatToPrefs(RateKey, float(rate));
}

void MOfflineEarnings::CountPlay() {
    const double seconds = double(Time::UnscaledDeltaTime());
    if (seconds <= 0.0) {
        return;
    }
    _rate.Advance(seconds);
    _lastSeen = WallClock::Now();
}

void MOfflineEarnings::OnApplicationPause(bool paused) {
    if (!paused) {
        PayForTimeAway();
    }
}

// A return may raise this as well as OnApplicationPause; the second call measures only from the
// first, which has already moved _lastSeen.
void MOfflineEarnings::OnApplicationFocus(bool focused) {
    if (focused) {
        PayForTimeAway();
    }
}

MOfflineEarnings::Payment MOfflineEarnings::PayForTimeAway() {
    if (!Enabled() || !_mData || !_mMeta || !_mData->ContinentLoaded()) {
        return {};
    }
    const DateTime now = WallClock::Now();
    const std::optional<DateTime> seen = _lastSeen;
    // Moved before the checks below, so a stretch of time is judged once: an absence too short to
    // pay is dropped, not added to the next one.
    _lastSeen = now;
    if (!seen) {
        return {}; // a first start: nothing was measured, nothing is owed
    }
    const CoreConfig& core = _mConfig->Core();
    Payment payment;
    payment.MinutesAway = MinutesBetween(*seen, now);
    if (payment.MinutesAway < 0.0) {
        LogWarning(fmt::format("The clock reads {}, before the game was last seen ({}): nothing is paid for "
                               "time away",
                               now.ToIsoString(), seen->ToIsoString()));
        return {};
    }
    if (payment.MinutesAway < double(core.OfflineMinAwayMinutes)) {
        return {};
    }
    const double perMinute = _rate.PerMinute();
    // With a share of 0.5, a rate of 120 a minute and a cap of 60, being away 90 minutes pays 0.5
    // * 120 * 60 = 3600.
    payment.MinutesPaid = std::min(payment.MinutesAway, double(core.OfflineCapMinutes));
    payment.Amount = double(core.OfflineShare) * perMinute * payment.MinutesPaid;
    if (!(payment.Amount > 0.0)) {
        Log(fmt::format("Away {:.1f} min with no income measured: nothing is paid", payment.MinutesAway));
        return {};
    }
    // Not trip income: it neither feeds the measure nor counts as a trip's pay.
    _mMeta->AddIncomeRaw(payment.Amount);
    // The money and the new moment in one commit: after a kill either both are stored or neither.
    _mData->SaveContinentData();
    Log(fmt::format("Away {:.1f} min: paid {:.2f} ({} of {:.2f} a minute for {:.1f} min)",
                    payment.MinutesAway, payment.Amount, core.OfflineShare, perMinute, payment.MinutesPaid));
    // Two returns before the popup was seen show as one.
    if (UnseenAmount.Value() > 0.0) {
        _unseen.Amount += payment.Amount;
        _unseen.MinutesAway += payment.MinutesAway;
        _unseen.MinutesPaid += payment.MinutesPaid;
    } else {
        // MarkSeen zeroes only UnseenAmount and leaves _unseen as it was, so a seen payment is
        // replaced here, not added to.
        _unseen = payment;
    }
    // Set last, so whoever reacts to the amount finds _unseen already complete.
    UnseenAmount.SetValue(_unseen.Amount);
    return payment;
}

} // namespace wf
