// MRateUsShow: decides, once when it starts, whether the rate-us popup comes by itself in this run,
// and brings it.
//
// A player who never answered is asked SecondsSinceStartupToShow seconds after start, once online,
// after a further PreShowDelaySeconds. A player who closed the prompt is asked again the same way,
// but only when more than 23 hours have passed since that close and no more than
// MaxClosedTimesBeforeStopShowing closes are counted. A rating is final. A stored status that is
// none of these is logged and taken as "do not ask": the manager still registers, so start-up
// never waits on it. Owns the pending timer and wait, in its lifetime bag; a rating made from the
// settings meanwhile cancels the showing.
#pragma once

#include "framework/core/Manager.h"
#include "platform/async/CancellationToken.h"

namespace wf {

class MData;
class MNetwork;
class UIPRateUsPopup;

struct MRateUsShowSettings {
    int SecondsSinceStartupToShow = 300;
    int PreShowDelaySeconds = 60;
    int MaxClosedTimesBeforeStopShowing = 2;
};

class MRateUsShow final : public Manager<MRateUsShow> {
public:
    // Hours after a close before the prompt may come again.
    static constexpr double HoursBetweenPrompts = 23.0;

    explicit MRateUsShow(MRateUsShowSettings settings = {}) : _settings(settings) {}

    // True when this run's decision was to bring the popup (it may still be waiting).
    bool WillShow() const { return _willShow; }

    // Brings the popup after the start delay, once the device is online.
    void BindShowRateUs();
    // Shows the popup after the pre-show delay unless the player has rated meanwhile.
    void ActivateRateUsSequence();

protected:
    AsyncTask<> ManagerInitialization() override;

private:
    bool ShouldShow(int stored) const;
    AsyncTask<> ShowWhenDue();
    AsyncTask<> ShowAfterPreShowDelay();
    // A token that ends when the lifetime bag is cleared.
    CancellationToken UntilSwitchedOff();
    bool RatedNow() const;

    MRateUsShowSettings _settings;
    int _currentStatus = 0;
    bool _willShow = false;
    MData* _mData = nullptr;
    MNetwork* _mNetwork = nullptr;
    UIPRateUsPopup* _popup = nullptr;
};

} // namespace wf
