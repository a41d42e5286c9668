// MOfflineEarnings: what the cars earn while the player is away. A start, or a resume after a pause
// or a focus loss, at least OfflineMinAwayMinutes after the game was last seen pays OfflineShare of
// the trip income per minute measured over the last minutes of play, for each minute away up to
// OfflineCapMinutes. The time comes from WallClock, which tests fix and move.
//
// Owns the income measure (IncomeRate, fed by every trip's pay and every frame's play time), the
// moment the game was last seen (every frame that plays) and the payment the player has not seen
// yet, which the welcome-back popup shows and clears. The moment and the measure ride with every
// save of the record (MData::Saving), so a cold start knows them; a payment and its new moment are
// saved in one commit, so a kill cannot pay twice. A clock behind the moment last seen pays nothing
// and says so in the log. A continent reset starts the measure again: the money of a finished
// continent is not paid out on the fresh one.
//
// With CoreConfig::OfflineEarningsEnabled off it registers and does nothing: no key is read or
// written, nothing is paid.
#pragma once

#include "framework/modules/DataManager.h"
#include "framework/modules/DateTime.h"
#include "game/offline/IncomeRate.h"
#include "platform/reactive/ObservableValue.h"

#include <optional>

namespace wf {

class MConfig;
class MData;
class MMeta;

class MOfflineEarnings final : public DataManager<MOfflineEarnings> {
public:
    static constexpr const char* LastSeenKey = "LastSeenTime";
    static constexpr const char* RateKey = "OfflineIncomePerMinute";

    // What a return paid, for the welcome-back popup.
    struct Payment {
        double Amount = 0.0;
        double MinutesAway = 0.0;
        double MinutesPaid = 0.0; // the time away up to the cap
    };

    // The last payment the player has not seen yet (Amount 0: none); the popup clears it.
    ObservableValue<double> UnseenAmount{0.0};
    const Payment& Unseen() const { return _unseen; }
    void MarkSeen() { UnseenAmount.SetValue(0.0); }

    // Trip income per minute of play over the measure's window.
    double IncomePerMinute() const { return _rate.PerMinute(); }
    // Pays for the time since the game was last seen when it is due and saves the payment with the
    // new moment; what it paid (Amount 0 when nothing). Start-up and resumes call it.
    Payment PayForTimeAway();

protected:
    AsyncTask<> ManagerInitialization() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    bool Enabled() const;
    void ReadStored();
    void WriteStored();
    void CountPlay();

    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    MConfig* _mConfig = nullptr;
    IncomeRate _rate;
    std::optional<DateTime> _lastSeen;
    Payment _unseen;
};

} // namespace wf
