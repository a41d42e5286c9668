#include "game/autoplay/Autoplayer.h"

#include "framework/core/Triggerable.h"
#include "game/autoplay/OpenScreen.h"
#include "game/autoplay/PlayerView.h"
#include "game/autoplay/steps/BadgePurchase.h"
#include "game/autoplay/steps/CollectOffline.h"
#include "game/autoplay/steps/PointerStep.h"
#include "game/autoplay/steps/RoadProbe.h"
#include "game/autoplay/steps/StatPurchase.h"
#include "game/autoplay/steps/UpgradeProbe.h"
#include "game/autoplay/steps/WaitStep.h"
#include "game/autoplay/steps/ZoomOut.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CCountry.h"
#include "game/playtest/ScreenLookup.h"
#include "game/services/rateus/UIPRateUsPopup.h"
#include "game/ui/PIButton.h"
#include "game/ui/consent/UIPGdrp.h"
#include "game/ui/gameplay/UIEUpgradeButton.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "game/ui/gameplay/UIWGameplay.h"
#include "game/ui/offline/UIPWelcomeBackPopup.h"
#include "game/ui/reset/UIPReadyToResetPopup.h"
#include "game/ui/reset/UIPResetConfirmationPopup.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace wf {

namespace {

// The price maps keep ids and not pointers, so a city is looked up again on each use. Null means
// that no present city has the id, and the caller must skip the entry.
CCity* CityById(int id) {
    for (CCity* city : CCity::GetAllComponents()) {
        if (city && city->UniqueID == id) {
            return city;
        }
    }
    return nullptr;
}

glm::vec3 PositionOf(const CCity& city) {
    return city.GetTransform().Position();
}

constexpr std::array<const char*, 3> StatNames{"speed", "income", "exp"};

// A step the autoplayer takes itself: one of its own member functions.
class OwnStep final : public AutoplayStep {
public:
    using Member = StepEnd (Autoplayer::*)();
    OwnStep(Autoplayer& player, Member member) : _player(player), _member(member) {}
    StepEnd Run(StepContext&) override { return (_player.*_member)(); }

private:
    Autoplayer& _player;
    Member _member;
};

} // namespace

Autoplayer::Autoplayer(Engine& engine, const std::string& csvPath)
    : _engine(engine), _notes(csvPath), _finger(engine) {}

double Autoplayer::Now() const {
    return Time::TimeSinceStart();
}

// A price of 700 needs a shown 701. A price of 1200 needs 1260, so a shown 1.2k is not enough and
// a shown 1.3k is.
bool Autoplayer::Covers(double money, double price) {
    // A short label drops digits past the first decimal of its magnitude ("1.2k" may be 1249) and
    // rounds below that (699.6 shows "700").
    return price < 1000.0 ? money >= price + 1.0 : money >= price * 1.05;
}

void Autoplayer::PlayInSessions(double playMinutes, double awayMinutes, WallClock::Fixed& clock) {
    _clock = &clock;
    _sessionSeconds = playMinutes * 60.0;
    _awaySeconds = awayMinutes * 60.0;
    _nextLeave = Now() + _sessionSeconds;
}

void Autoplayer::LeaveWhenDue() {
    if (!_clock || _nextLeave < 0.0 || Now() < _nextLeave || !_queue.Empty()) {
        return;
    }
    _nextLeave = -1.0; // until it is back
    Log::Info(fmt::format("Autoplay: leaves at {:.0f} s of play for {:.0f} min", Now(), _awaySeconds / 60.0));
    _queue.Then<OwnStep>(*this, &Autoplayer::GoAway);
    _queue.Then<OwnStep>(*this, &Autoplayer::ComeBack);
}

StepEnd Autoplayer::GoAway() {
    PlatformEvent pause;
    pause.Type = PlatformEventType::Pause;
    pause.Paused = true;
    _engine.InjectEvent(pause);
    return StepEnd::Done;
}

StepEnd Autoplayer::ComeBack() {
    // A frame later the game is in the background: the time away passes on the clock.
    if (!_engine.Paused()) {
        return StepEnd::Again;
    }
    _clock->Set(_clock->Time().AddSeconds(_awaySeconds));
    PlatformEvent resume;
    resume.Type = PlatformEventType::Pause;
    resume.Paused = false;
    _engine.InjectEvent(resume);
    ++_returns;
    _nextLeave = Now() + _sessionSeconds;
    return StepEnd::Done;
}

void Autoplayer::BeforeFrame() {
    if (_clock) {
        // The clock moves with the game while it plays; a paused frame plays none.
        _clock->Set(_clock->Time().AddSeconds(double(Time::UnscaledDeltaTime())));
    }
    LeaveWhenDue();
    if (_firstResetAt >= 0.0 && _quitAfterReset >= 0.0 && Now() - _firstResetAt >= _quitAfterReset) {
        _engine.RequestQuit();
    }
    if (!_queue.Empty()) {
        StepContext context{_engine, _finger, _queue, _notes};
        if (_queue.Advance(context) == StepEnd::Gone) {
            Log::Info(
                fmt::format("Autoplay: what its plan acted on is gone at {:.0f} s; it chooses again", Now()));
        }
        return;
    }
    if (Now() < _nextThink) {
        return;
    }
    _nextThink = Now() + ThinkSeconds;
    Think();
}

void Autoplayer::Think() {
    const std::optional<ShownState> shown = PlayerView::TopPanel();
    if (HandlePopups() || !shown) {
        return;
    }
    _notes.Record.Sample(Now(), *shown);
    if (!_zoomedOut) {
        // A wider view: fewer pans between the things to touch.
        _zoomedOut = true;
        if (const std::optional<glm::vec2> bare =
                PlayerView::BareMapPoint(ScreenLookup::ScreenSize() * 0.5f)) {
            _queue.Then<ZoomOut>(*bare, 6);
        }
        return;
    }
    if (Now() >= _nextRetry) {
        // Pairs out of reach and purchases that failed are looked at again now and then: the
        // camera stands elsewhere, or the money caught up with a label that read low.
        _nextRetry = Now() + RetrySeconds;
        _notes.BlockedRoads.clear();
        std::erase_if(_notes.UpgradePrices, [](const auto& entry) { return entry.second.Price < 0.0; });
    }
    if (_surveyed) {
        // The second looks are due a whole retry period after a survey ends, not after it began: a
        // survey of a large open map can take longer than the period, and restarting it at once
        // left no time to buy anything.
        _surveyed = false;
        _nextRetry = std::max(_nextRetry, Now() + RetrySeconds);
    }
    if (HandleFreeOpenings() || FollowTutorial()) {
        return;
    }
    if (Survey()) {
        _surveyed = true;
        return;
    }
    if (!_notes.Attempt.empty()) {
        // The last purchase tried did not show on the screen: not tried again for a while.
        Log::Info(fmt::format("Autoplay: could not buy {}; tries again in {:.0f} s", _notes.Attempt,
                              FailedRestSeconds));
        _failed[_notes.Attempt] = Now() + FailedRestSeconds;
        _notes.Attempt.clear();
    }
    std::vector<Offer> offers = Offers(*shown);
    std::erase_if(offers, [this](const Offer& offer) {
        const auto failed = _failed.find(offer.Name);
        return failed != _failed.end() && failed->second > Now();
    });
    const auto cheapest = std::min_element(offers.begin(), offers.end(),
                                           [](const Offer& a, const Offer& b) { return a.Price < b.Price; });
    if (cheapest != offers.end()) {
        _notes.Attempt = cheapest->Name;
        cheapest->Buy();
    }
}

bool Autoplayer::HandlePopups() {
    const auto answer = [this](SceneObject& button) {
        _queue.Then<WaitStep>(40); // its show animation
        PointerStep::Tap(_queue, ScreenSpot::UiMiddle(button));
        _queue.Then<WaitStep>(40);
    };
    if (auto* confirm = OpenScreen<UIPResetConfirmationPopup>()) {
        _queue.Then<WaitStep>(40); // its show animation
        PointerStep::Tap(_queue, ScreenSpot::UiMiddle(confirm->ResetButton->Object()));
        _queue.Then<OwnStep>(*this, &Autoplayer::ResetSettled);
        _queue.Then<WaitStep>(120);
        _queue.Then<OwnStep>(*this, &Autoplayer::ResetDone);
        return true;
    }
    if (auto* welcome = OpenScreen<UIPWelcomeBackPopup>()) {
        _queue.Then<WaitStep>(40); // its show animation
        _queue.Then<CollectOffline>(*welcome);
        return true;
    }
    if (auto* offer = OpenScreen<UIPReadyToResetPopup>()) {
        answer(offer->ResetButton->Object());
        return true;
    }
    if (auto* panel = OpenScreen<UIPInGameTopPanel>(); panel && ScreenLookup::Shown(panel->ResetButtonGO)) {
        // The offer came while something else was on the screen and went; the top panel keeps a
        // way back to it.
        PointerStep::Tap(_queue, ScreenSpot::UiMiddle(panel->ResetButton->Object()));
        _queue.Then<WaitStep>(40);
        return true;
    }
    if (auto* consent = OpenScreen<UIPGdrp>()) {
        answer(consent->AcceptButton->Object());
        return true;
    }
    if (auto* rateUs = OpenScreen<UIPRateUsPopup>()) {
        answer(rateUs->CloseButton->Object());
        return true;
    }
    return false;
}

StepEnd Autoplayer::ResetSettled() {
    // The reset runs under the fade; the continent is rebuilt before the overlay clears.
    return !OpenScreen<UIPResetConfirmationPopup>() && PlayerView::TopPanel().has_value() ? StepEnd::Done
                                                                                          : StepEnd::Again;
}

StepEnd Autoplayer::ResetDone() {
    _notes.ForgetContinent();
    _handSeen.clear();
    _failed.clear();
    ++_resets;
    if (_firstResetAt < 0.0) {
        _firstResetAt = Now();
    }
    if (const std::optional<ShownState> shown = PlayerView::TopPanel()) {
        _notes.Record.Restart(Now(), *shown);
    }
    Log::Info(fmt::format("Autoplay: the continent was reset at {:.0f} s of play", Now()));
    return StepEnd::Done;
}

bool Autoplayer::HandleFreeOpenings() {
    // By the looks shown, never the area's state as ScreenLookup::MapPoint reads it for scripts:
    // the autoplayer plays only on what a player sees.
    for (CCountry* country : CCountry::GetAllComponents()) {
        if (country && country->UnlockForFreeButton && ScreenLookup::Shown(country->UnlockForFreeGO)) {
            BadgePurchase::Plan(_queue, country->UnlockForFreeButton->Object(), *country->UnlockForFreeGO,
                                fmt::format("country_free {}", country->UniqueID), 0.0);
            return true;
        }
    }
    for (CArea* area : CArea::GetAllComponents()) {
        CAreaUnlock* badge = area ? area->AreaUnlock : nullptr;
        if (badge && badge->UnlockForFreeButton && ScreenLookup::Shown(badge->UnlockForFreeGO)) {
            BadgePurchase::Plan(_queue, badge->UnlockForFreeButton->Object(), *badge->UnlockForFreeGO,
                                fmt::format("area_free {}", area->UniqueID), 0.0);
            return true;
        }
    }
    return false;
}

bool Autoplayer::FollowTutorial() {
    const std::vector<CCity*> cities = PlayerView::ShownCities();
    const bool anyRoad =
        std::any_of(cities.begin(), cities.end(), [](const CCity* c) { return c->Grade.Value() > 0; });
    if (anyRoad || _tutorialLooks >= TutorialLooks) {
        return false;
    }
    // A new player waits a little for the hand (once: the tutorial does not come back after a
    // reset). The hand rests on city A, slides to city B and rests there: the first two cities it
    // rests on, in order, are the road it asks for.
    ++_tutorialLooks;
    if (const std::optional<glm::vec2> tip = PlayerView::TutorialFingertip()) {
        _handSeen.push_back(*tip);
    }
    std::vector<CCity*> rested;
    for (const glm::vec2 point : _handSeen) {
        CCity* nearest = nullptr;
        float best = ScreenLookup::ScreenSize().y * 0.02f;
        for (CCity* city : cities) {
            const float d = glm::distance(PlayerView::ScreenOf(PositionOf(*city)), point);
            if (d < best) {
                best = d;
                nearest = city;
            }
        }
        if (nearest && (rested.empty() || rested.back() != nearest)) {
            rested.push_back(nearest);
        }
    }
    if (rested.size() >= 2) {
        Log::Info(fmt::format("Autoplay: the tutorial hand shows a road from city {} to {}",
                              rested[0]->UniqueID, rested[1]->UniqueID));
        RoadProbe::Plan(_queue, *rested[0], *rested[1], true);
        _tutorialLooks = TutorialLooks; // followed: from now on the player's own choices
    }
    return true;
}

bool Autoplayer::Survey() {
    const std::vector<CCity*> cities = PlayerView::ShownCities();
    bool planned = false;
    for (CCity* a : cities) {
        std::vector<CCity*> near;
        for (CCity* b : cities) {
            if (b != a) {
                near.push_back(b);
            }
        }
        const glm::vec3 at = PositionOf(*a);
        const size_t keep = std::min<size_t>(near.size(), NeighboursPerCity);
        std::partial_sort(near.begin(), near.begin() + std::ptrdiff_t(keep), near.end(),
                          [at](const CCity* x, const CCity* y) {
                              return glm::distance(PositionOf(*x), at) < glm::distance(PositionOf(*y), at);
                          });
        near.resize(keep);
        for (CCity* b : near) {
            const auto key = AutoplayNotes::PairOf(*a, *b);
            if (PlayerView::Joined(*a, *b) || _notes.RoadPrices.count(key) ||
                _notes.BlockedRoads.count(key)) {
                continue;
            }
            RoadProbe::Plan(_queue, *a, *b, false);
            _notes.BlockedRoads.insert(key); // until the look shows a price; a second plan would repeat it
            planned = true;
        }
    }
    for (CCity* city : cities) {
        const int grade = city->Grade.Value();
        const auto known = _notes.UpgradePrices.find(city->UniqueID);
        if (grade <= 0 || grade >= CCity::MaxGrade ||
            (known != _notes.UpgradePrices.end() && known->second.Grade == grade)) {
            continue;
        }
        UpgradeProbe::Plan(_queue, *city, false);
        _notes.UpgradePrices[city->UniqueID] = {grade, -1.0}; // looked at; the price comes with the look
        planned = true;
    }
    return planned;
}

std::vector<Autoplayer::Offer> Autoplayer::Offers(const ShownState& shown) {
    std::vector<Offer> offers;
    // A badge is offered when its look and its enough-money look are shown (what a player sees),
    // not by the state a script's badge is found by.
    for (CCountry* country : CCountry::GetAllComponents()) {
        if (country && country->UnlockButton && ScreenLookup::Shown(country->UnlockGO) &&
            ScreenLookup::Shown(country->UnlockButtonEnoughMoneyVariantGO)) {
            // Keys buy nothing else: a country the keys cover comes first.
            const double keys = PlayerView::Amount(country->EnoughCostLabel).value_or(0.0);
            const std::string name = fmt::format("country {}", country->UniqueID);
            return {Offer{name, 0.0, [this, country, keys, name] {
                              BadgePurchase::Plan(_queue, country->UnlockButton->Object(), *country->UnlockGO,
                                                  name, keys);
                          }}};
        }
    }
    for (CArea* area : CArea::GetAllComponents()) {
        CAreaUnlock* badge = area ? area->AreaUnlock : nullptr;
        if (badge && badge->UnlockForMoneyButton && ScreenLookup::Shown(badge->UnlockForMoneyGO) &&
            ScreenLookup::Shown(badge->EnoughButtonObject)) {
            const double price = PlayerView::Amount(badge->EnoughCostLabel).value_or(0.0);
            const std::string name = fmt::format("area {}", area->UniqueID);
            offers.push_back({name, price, [this, badge, price, name] {
                                  BadgePurchase::Plan(_queue, badge->UnlockForMoneyButton->Object(),
                                                      *badge->UnlockForMoneyGO, name, price);
                              }});
        }
    }
    if (auto* gameplay = OpenScreen<UIWGameplay>()) {
        for (size_t i = 0; i < gameplay->UpgradeButtons.size(); ++i) {
            UIEUpgradeButton* button = gameplay->UpgradeButtons[i];
            if (!button || !button->MainButton || !ScreenLookup::Shown(&button->Object()) ||
                button->State != UpgradeButtonState::Enough) {
                continue;
            }
            const double price = PlayerView::Amount(button->CostText).value_or(0.0);
            const std::string progress = button->ProgressText ? button->ProgressText->GetText() : "";
            const std::string name = fmt::format("stat {} {}", StatNames[i], progress);
            offers.push_back({name, price, [this, button, price, name] {
                                  StatPurchase::Plan(_queue, *button, name, price);
                              }});
        }
    }
    for (const auto& [key, price] : _notes.RoadPrices) {
        CCity* a = CityById(key.first);
        CCity* b = CityById(key.second);
        if (a && b && !PlayerView::Joined(*a, *b) && Covers(shown.Money, price)) {
            offers.push_back({fmt::format("road {}-{}", key.first, key.second), price,
                              [this, a, b] { RoadProbe::Plan(_queue, *a, *b, true); }});
        }
    }
    for (const auto& [id, seen] : _notes.UpgradePrices) {
        CCity* city = CityById(id);
        if (city && seen.Price > 0.0 && city->Grade.Value() == seen.Grade &&
            Covers(shown.Money, seen.Price)) {
            offers.push_back({fmt::format("upgrade {} {}", id, seen.Grade + 1), seen.Price,
                              [this, city] { UpgradeProbe::Plan(_queue, *city, true); }});
        }
    }
    return offers;
}

} // namespace wf
