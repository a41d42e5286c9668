/*
 * Turns what the game reports into tracker events, adding the area count, shown level or network
 * state the caller does not supply. Initialisation makes the tracker and ties it to the consent
 * state; the report methods do nothing until it exists.
 */
#include "game/services/MAnalytics.h"

#include "framework/network/MNetwork.h"
#include "game/data/MData.h"
#include "game/services/MAds.h"

#include <fmt/format.h>

namespace wf {

AsyncTask<> MAnalytics::ManagerInitialization() {
    const bool found = co_await Managers::ResolveAllAsync(*this, "no event is recorded", _mData, _mAds);
    EventTracker::Settings settings;
    settings.LogEnabled = LogEnabled;
    settings.MaxFileBytes = MaxFileBytes;
    // Made even when a manager was not found; consent is then fixed as refused. DataFolder() is
    // static, so it needs no resolved MData.
    _tracker = std::make_unique<EventTracker>(MData::DataFolder(), settings);
    if (!found) {
        _tracker->SetConsent(ConsentState::Refused);
        co_return;
    }
    _mAds->Consent()
        .Subscribe([this](ConsentState state) { _tracker->SetConsent(state); })
        .AddTo(LifetimeDisposables);
}

void MAnalytics::ReportAreaOpened(const CArea& /*area*/) {
    if (!_tracker || !_mData) {
        return;
    }
    // The stored count is raised first, so with 3 stored both events speak of area 4. The level is
    // stored from zero: 0 is sent as 1.
    const int opened = _mData->AreaOpenedNum.Value() + 1;
    _mData->AreaOpenedNum.SetValue(opened);
    _tracker->Track("area_unlocked", EventTracker::Parameters{{"area_number", opened},
                                                              {"player_level", _mData->CCData.Level + 1}});
    _tracker->Track("progression_start",
                    EventTracker::Parameters{{"progression", fmt::format("area_{}", opened)}});
}

void MAnalytics::ReportRateUsResult(const std::string& result, bool openedFromManager) {
    if (_tracker) {
        const MNetwork* network = Managers::Resolve<MNetwork>();
        const bool online = network && network->Status.Value() == InternetStatus::Reachable;
        _tracker->TrackRateUsResult(result, online, openedFromManager);
    }
}

void MAnalytics::ReportGameReset() {
    if (_tracker) {
        _tracker->Track("game_reset");
    }
}

} // namespace wf
