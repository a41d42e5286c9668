// MAnalytics: the game's analytics. Provides IGameAnalytics, so the map and the economy report area
// openings and continent resets without knowing it, and IRateUsAnalytics for the rate-us answers;
// sends them through its EventTracker, which writes nothing before the player's consent (the
// consent step of MAds) and loses nothing tracked while the answer is pending.
//
// Initialisation: awaits MData and MAds, makes the tracker on the player's data folder and follows
// the consent for the manager's lifetime; then it registers, early in the start, so events of the
// first frames are queued rather than missed.
#pragma once

#include "framework/core/Manager.h"
#include "game/ports/IGameAnalytics.h"
#include "game/services/EventTracker.h"
#include "game/services/rateus/IRateUsAnalytics.h"

#include <memory>

namespace wf {

class MAds;
class MData;

class MAnalytics final : public Manager<MAnalytics, IGameAnalytics, IRateUsAnalytics> {
public:
    // Designer-set: echo every sent event to the log; the analytics file's size limit.
    bool LogEnabled = true;
    std::uintmax_t MaxFileBytes = EventTracker::DefaultMaxFileBytes;

    // "area_unlocked" with the areas opened so far (counted in MData::AreaOpenedNum, the start area
    // included) and the level as shown, then the progression start "area_<n>".
    void ReportAreaOpened(const CArea& area) override;
    // "game_reset", without parameters.
    void ReportGameReset() override;
    // The rate-us answer with whether the device is online now (MNetwork; offline without it).
    void ReportRateUsResult(const std::string& result, bool openedFromManager) override;

    // The tracker, once the manager has initialised.
    const EventTracker* Tracker() const { return _tracker.get(); }

protected:
    AsyncTask<> ManagerInitialization() override;

private:
    MData* _mData = nullptr;
    MAds* _mAds = nullptr;
    std::unique_ptr<EventTracker> _tracker;
};

} // namespace wf
