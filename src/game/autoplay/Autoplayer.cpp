#include "game/autoplay/Autoplayer.h"

#include "framework/core/Triggerable.h"
#include "framework/ui/UIManager.h"
#include "game/autoplay/PlayerView.h"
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
#include "game/ui/popups/UIPCityUpgradePopup.h"
#include "game/ui/popups/UIPCostPopup.h"
#include "game/ui/reset/UIPReadyToResetPopup.h"
#include "game/ui/reset/UIPResetConfirmationPopup.h"
#include "platform/core/Log.h"
#include "platform/loop/DragPath.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <memory>

namespace wf {

namespace {

template <class T> T* Open() {
    UIManager* ui = PlayerView::Ui();
    T* entity = ui ? ui->ResolveUIEntity<T>() : nullptr;
    return entity && entity->IsOpen.Value() ? entity : nullptr;
}

std::pair<int, int> PairKey(const CCity& a, const CCity& b) {
    return {std::min(a.UniqueID, b.UniqueID), std::max(a.UniqueID, b.UniqueID)};
}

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

constexpr std::array<const char*, 3> kStatNames{"speed", "income", "exp"};

} // namespace

Autoplayer::Autoplayer(Engine& engine, const std::string& csvPath) : _engine(engine), _record(csvPath) {}

double Autoplayer::Now() const {
    return Time::TimeSinceStart();
}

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
    if (!_clock || _nextLeave < 0.0 || Now() < _nextLeave || !_queue.empty()) {
        return;
    }
    _nextLeave = -1.0; // until it is back
    Log::Info(fmt::format("Autoplay: leaves at {:.0f} s of play for {:.0f} min", Now(), _awaySeconds / 60.0));
    Then([this] {
        PlatformEvent pause;
        pause.Type = PlatformEventType::Pause;
        pause.Paused = true;
        _engine.InjectEvent(pause);
        return true;
    });
    Then([this] {
        // A frame later the game is in the background: the time away passes on the clock.
        if (!_engine.Paused()) {
            return false;
        }
        _clock->Set(_clock->Time().AddSeconds(_awaySeconds));
        PlatformEvent resume;
        resume.Type = PlatformEventType::Pause;
        resume.Paused = false;
        _engine.InjectEvent(resume);
        ++_returns;
        _nextLeave = Now() + _sessionSeconds;
        return true;
    });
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
    if (!_queue.empty()) {
        // Taken out while it runs, so the steps it plans first land in front of the rest.
        Step step = std::move(_queue.front());
        _queue.pop_front();
        if (!step()) {
            _queue.push_front(std::move(step));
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
    _record.Sample(Now(), *shown);
    if (!_zoomedOut) {
        // A wider view: fewer pans between the things to touch.
        _zoomedOut = true;
        const std::optional<glm::vec2> bare = PlayerView::BareMapPoint(ScreenLookup::ScreenSize() * 0.5f);
        for (int notch = 0; bare && notch < 6; ++notch) {
            const glm::vec2 at = *bare;
            Then([this, at] {
                PlatformEvent wheel;
                wheel.Type = PlatformEventType::Wheel;
                wheel.Position = at;
                wheel.WheelDelta = -1.0f;
                _engine.InjectEvent(wheel);
                return true;
            });
        }
        return;
    }
    if (Now() >= _nextRetry) {
        // Pairs out of reach and purchases that failed are looked at again now and then: the
        // camera stands elsewhere, or the money caught up with a label that read low.
        _nextRetry = Now() + RetrySeconds;
        _blockedRoads.clear();
        std::erase_if(_upgradePrices, [](const auto& entry) { return entry.second.Price < 0.0; });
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
    if (!_attempt.empty()) {
        // The last purchase tried did not show on the screen: not tried again for a while.
        Log::Info(
            fmt::format("Autoplay: could not buy {}; tries again in {:.0f} s", _attempt, FailedRestSeconds));
        _failed[_attempt] = Now() + FailedRestSeconds;
        _attempt.clear();
    }
    std::vector<Offer> offers = Offers(*shown);
    std::erase_if(offers, [this](const Offer& offer) {
        const auto failed = _failed.find(offer.Name);
        return failed != _failed.end() && failed->second > Now();
    });
    const auto cheapest = std::min_element(offers.begin(), offers.end(),
                                           [](const Offer& a, const Offer& b) { return a.Price < b.Price; });
    if (cheapest != offers.end()) {
        _attempt = cheapest->Name;
        cheapest->Buy();
    }
}

bool Autoplayer::HandlePopups() {
    if (auto* confirm = Open<UIPResetConfirmationPopup>()) {
        Wait(40); // its show animation
        Tap([confirm] { return ScreenLookup::CenterOf(confirm->ResetButton->Object()); });
        // The reset runs under the fade; the continent is rebuilt before the overlay clears.
        Then([] { return !Open<UIPResetConfirmationPopup>() && PlayerView::TopPanel().has_value(); });
        Wait(120);
        Do([this] {
            _roadPrices.clear();
            _blockedRoads.clear();
            _upgradePrices.clear();
            _handSeen.clear();
            _failed.clear();
            _attempt.clear();
            ++_resets;
            if (_firstResetAt < 0.0) {
                _firstResetAt = Now();
            }
            if (const std::optional<ShownState> shown = PlayerView::TopPanel()) {
                _record.Restart(Now(), *shown);
            }
            Log::Info(fmt::format("Autoplay: the continent was reset at {:.0f} s of play", Now()));
        });
        return true;
    }
    if (auto* welcome = Open<UIPWelcomeBackPopup>()) {
        Wait(40); // its show animation
        auto amount = std::make_shared<std::optional<double>>();
        Do([welcome, amount] { *amount = PlayerView::Amount(welcome->AmountText); });
        Tap([welcome] { return ScreenLookup::CenterOf(welcome->CollectButton->Object()); });
        Wait(30);
        Do([this, amount] {
            // A tap the launch's fade held back leaves it open: the next look taps again.
            const std::optional<ShownState> shown = PlayerView::TopPanel();
            if (Open<UIPWelcomeBackPopup>() || !*amount || !shown) {
                return;
            }
            _record.Offline(Now(), *shown, **amount);
            Log::Info(fmt::format("Autoplay: collected {} earned while away at {:.0f} s", **amount, Now()));
        });
        return true;
    }
    if (auto* offer = Open<UIPReadyToResetPopup>()) {
        Wait(40);
        Tap([offer] { return ScreenLookup::CenterOf(offer->ResetButton->Object()); });
        Wait(40);
        return true;
    }
    if (auto* panel = Open<UIPInGameTopPanel>(); panel && ScreenLookup::Shown(panel->ResetButtonGO)) {
        // The offer came while something else was on the screen and went; the top panel keeps a
        // way back to it.
        Tap([panel] { return ScreenLookup::CenterOf(panel->ResetButton->Object()); });
        Wait(40);
        return true;
    }
    if (auto* consent = Open<UIPGdrp>()) {
        Wait(40);
        Tap([consent] { return ScreenLookup::CenterOf(consent->AcceptButton->Object()); });
        Wait(40);
        return true;
    }
    if (auto* rateUs = Open<UIPRateUsPopup>()) {
        Wait(40);
        Tap([rateUs] { return ScreenLookup::CenterOf(rateUs->CloseButton->Object()); });
        Wait(40);
        return true;
    }
    return false;
}

bool Autoplayer::HandleFreeOpenings() {
    for (CCountry* country : CCountry::GetAllComponents()) {
        if (country && country->UnlockForFreeButton && ScreenLookup::Shown(country->UnlockForFreeGO)) {
            TapBadge(country->UnlockForFreeButton->Object(), *country->UnlockForFreeGO,
                     fmt::format("country_free {}", country->UniqueID), 0.0);
            return true;
        }
    }
    for (CArea* area : CArea::GetAllComponents()) {
        CAreaUnlock* badge = area ? area->AreaUnlock : nullptr;
        if (badge && badge->UnlockForFreeButton && ScreenLookup::Shown(badge->UnlockForFreeGO)) {
            TapBadge(badge->UnlockForFreeButton->Object(), *badge->UnlockForFreeGO,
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
        ProbeRoad(*rested[0], *rested[1], true);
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
            const auto key = PairKey(*a, *b);
            if (PlayerView::Joined(*a, *b) || _roadPrices.count(key) || _blockedRoads.count(key)) {
                continue;
            }
            ProbeRoad(*a, *b, false);
            _blockedRoads.insert(key); // until the look shows a price; a second plan would repeat it
            planned = true;
        }
    }
    for (CCity* city : cities) {
        const int grade = city->Grade.Value();
        const auto known = _upgradePrices.find(city->UniqueID);
        if (grade <= 0 || grade >= CCity::MaxGrade ||
            (known != _upgradePrices.end() && known->second.Grade == grade)) {
            continue;
        }
        ProbeUpgrade(*city, false);
        _upgradePrices[city->UniqueID] = {grade, -1.0}; // looked at; the price comes with the look
        planned = true;
    }
    return planned;
}

std::vector<Autoplayer::Offer> Autoplayer::Offers(const ShownState& shown) {
    std::vector<Offer> offers;
    for (CCountry* country : CCountry::GetAllComponents()) {
        if (country && country->UnlockButton && ScreenLookup::Shown(country->UnlockGO) &&
            ScreenLookup::Shown(country->UnlockButtonEnoughMoneyVariantGO)) {
            // Keys buy nothing else: a country the keys cover comes first.
            const double keys = PlayerView::Amount(country->EnoughCostLabel).value_or(0.0);
            const std::string name = fmt::format("country {}", country->UniqueID);
            return {Offer{name, 0.0, [this, country, keys, name] {
                              TapBadge(country->UnlockButton->Object(), *country->UnlockGO, name, keys);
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
                                  TapBadge(badge->UnlockForMoneyButton->Object(), *badge->UnlockForMoneyGO,
                                           name, price);
                              }});
        }
    }
    if (auto* gameplay = Open<UIWGameplay>()) {
        for (size_t i = 0; i < gameplay->UpgradeButtons.size(); ++i) {
            UIEUpgradeButton* button = gameplay->UpgradeButtons[i];
            if (!button || !button->MainButton || !ScreenLookup::Shown(&button->Object()) ||
                button->State != UpgradeButtonState::Enough) {
                continue;
            }
            const double price = PlayerView::Amount(button->CostText).value_or(0.0);
            const std::string progress = button->ProgressText ? button->ProgressText->GetText() : "";
            const std::string name = fmt::format("stat {} {}", kStatNames[i], progress);
            offers.push_back(
                {name, price, [this, button, price, progress, name] {
                     TapUi(
                         button->MainButton->Object(),
                         [button, progress] { return button->ProgressText->GetText() != progress; }, name,
                         price);
                 }});
        }
    }
    for (const auto& [key, price] : _roadPrices) {
        CCity* a = CityById(key.first);
        CCity* b = CityById(key.second);
        if (a && b && !PlayerView::Joined(*a, *b) && Covers(shown.Money, price)) {
            offers.push_back({fmt::format("road {}-{}", key.first, key.second), price,
                              [this, a, b] { ProbeRoad(*a, *b, true); }});
        }
    }
    for (const auto& [id, seen] : _upgradePrices) {
        CCity* city = CityById(id);
        if (city && seen.Price > 0.0 && city->Grade.Value() == seen.Grade &&
            Covers(shown.Money, seen.Price)) {
            offers.push_back({fmt::format("upgrade {} {}", id, seen.Grade + 1), seen.Price,
                              [this, city] { ProbeUpgrade(*city, true); }});
        }
    }
    return offers;
}

void Autoplayer::Record(const ShownState& before, const std::string& what, double price) {
    const ShownState after = PlayerView::TopPanel().value_or(before);
    _record.Purchase(Now(), before, after, what, price);
    if (what == _attempt) {
        _attempt.clear();
    }
    ++_purchases;
    Log::Info(fmt::format("Autoplay: bought {} for {} at {:.0f} s", what, price, Now()));
}

void Autoplayer::PlanFirst(const std::function<void()>& plan) {
    std::deque<Step> rest;
    rest.swap(_queue);
    plan();
    for (Step& step : rest) {
        _queue.push_back(std::move(step));
    }
}

void Autoplayer::Do(std::function<void()> action) {
    Then([action = std::move(action)] {
        action();
        return true;
    });
}

void Autoplayer::Wait(int frames) {
    auto left = std::make_shared<int>(frames);
    Then([left] { return --*left < 0; });
}

void Autoplayer::Pointer(PlatformEventType type, Where at) {
    Then([this, type, at = std::move(at)] {
        PlatformEvent e;
        e.Type = type;
        e.PointerId = Finger;
        e.Position = at();
        _engine.InjectEvent(e);
        return true;
    });
}

void Autoplayer::Tap(const Where& at) {
    Pointer(PlatformEventType::PointerDown, at);
    Pointer(PlatformEventType::PointerUp, at);
}

void Autoplayer::Drag(const Where& from, const Where& to) {
    Pointer(PlatformEventType::PointerDown, from);
    Slide(from, to);
    Pointer(PlatformEventType::PointerUp, to);
}

void Autoplayer::Slide(const Where& from, const Where& to) {
    // Each move is placed when it is played: a city's spot on the screen shifts while the map eases.
    for (int i = 1; i <= DragPath::StepsPerLeg; ++i) {
        Pointer(PlatformEventType::PointerMove, [from, to, i] { return DragPath::Along(from(), to(), i); });
    }
}

void Autoplayer::BringIntoView(glm::vec3 world, int attempt) {
    Then([this, world, attempt] {
        const glm::vec2 center = ScreenLookup::ScreenSize() * 0.5f;
        const glm::vec2 at = PlayerView::ScreenOf(world);
        const float near = ScreenLookup::ScreenSize().y * 0.12f;
        if (glm::distance(at, center) < near || attempt >= 12) {
            return true;
        }
        const std::optional<glm::vec2> from = PlayerView::BareMapPoint(center);
        if (!from) {
            return true;
        }
        // The map follows the finger: drag from bare map by the way to the middle, a stretch at a time.
        glm::vec2 shift = center - at;
        const float longest = ScreenLookup::ScreenSize().y * 0.3f;
        if (glm::length(shift) > longest) {
            shift *= longest / glm::length(shift);
        }
        const glm::vec2 start = *from;
        const glm::vec2 end = start + shift;
        PlanFirst([&] {
            Drag([start] { return start; }, [end] { return end; });
            Wait(2);
            BringIntoView(world, attempt + 1);
        });
        return true;
    });
}

void Autoplayer::CloseMapPopups() {
    Then([this] {
        if (!Open<UIPCityUpgradePopup>()) {
            return true;
        }
        if (const std::optional<glm::vec2> bare =
                PlayerView::BareMapPoint(ScreenLookup::ScreenSize() * 0.5f)) {
            const glm::vec2 at = *bare;
            PlanFirst([&] {
                Tap([at] { return at; });
                Wait(20);
            });
        }
        return true;
    });
}

void Autoplayer::ProbeRoad(CCity& a, CCity& b, bool buy) {
    CloseMapPopups();
    BringIntoView((PositionOf(a) + PositionOf(b)) * 0.5f);
    CCity* from = &a;
    CCity* to = &b;
    Then([this, from, to, buy] {
        const auto key = PairKey(*from, *to);
        if (!PlayerView::InSafeZone(PlayerView::ScreenOf(PositionOf(*from))) ||
            !PlayerView::InSafeZone(PlayerView::ScreenOf(PositionOf(*to)))) {
            _roadPrices.erase(key);
            _blockedRoads.insert(key); // too far apart to drag on one screen
            return true;
        }
        const Where atA = [from] { return PlayerView::ScreenOf(PositionOf(*from)); };
        const Where atB = [to] { return PlayerView::ScreenOf(PositionOf(*to)); };
        auto before = std::make_shared<ShownState>();
        PlanFirst([&] {
            Pointer(PlatformEventType::PointerDown, atA);
            Slide(atA, atB);
            Wait(3);
            Then([this, key, atA, atB, buy, before] {
                auto* popup = Open<UIPCostPopup>();
                const std::optional<double> price =
                    popup ? PlayerView::Amount(popup->CostLabel) : std::nullopt;
                const bool enough = price && popup->CostLabel->Color != popup->NotEnoughMoneyColor;
                if (price) {
                    _roadPrices[key] = *price;
                    _blockedRoads.erase(key);
                } else {
                    // No price over the target: closed land across the line, or nothing left to
                    // build on it (a chain through other cities built it piece by piece).
                    _roadPrices.erase(key);
                    _blockedRoads.insert(key);
                }
                *before = PlayerView::TopPanel().value_or(ShownState{});
                PlanFirst([&] {
                    if (buy && enough) {
                        const int roads = PlayerView::RoadsShown();
                        Pointer(PlatformEventType::PointerUp, atB);
                        Wait(10);
                        Do([this, before, key, price, roads] {
                            _roadPrices.erase(key);
                            // The line may pass other cities: every missing piece of it is built.
                            if (PlayerView::RoadsShown() > roads) {
                                Record(*before, fmt::format("road {}-{}", key.first, key.second), *price);
                            }
                        });
                        return;
                    }
                    // Back to the city it began on: lifted there, nothing is built.
                    Slide(atB, atA);
                    Pointer(PlatformEventType::PointerUp, atA);
                    Wait(6);
                });
                return true;
            });
        });
        return true;
    });
}

void Autoplayer::ProbeUpgrade(CCity& city, bool buy) {
    CloseMapPopups();
    BringIntoView(PositionOf(city));
    CCity* target = &city;
    Then([this, target, buy] {
        const Where at = [target] { return PlayerView::ScreenOf(PositionOf(*target)); };
        if (!PlayerView::InSafeZone(at())) {
            return true;
        }
        PlanFirst([&] {
            Tap(at);
            Wait(40); // the popup's show and the camera's move to make room for it
            Then([this, target, buy] {
                auto* popup = Open<UIPCityUpgradePopup>();
                if (!popup) {
                    return true;
                }
                const bool enough = ScreenLookup::Shown(&popup->UpgradeButtonEnough->Object());
                const std::optional<double> price = PlayerView::Amount(
                    enough ? popup->UpgradeCostLabelEnough : popup->UpgradeCostLabelNotEnough);
                const int grade = target->Grade.Value();
                if (price) {
                    _upgradePrices[target->UniqueID] = {grade, *price};
                }
                if (buy && enough && price) {
                    const ShownState before = PlayerView::TopPanel().value_or(ShownState{});
                    PlanFirst([&] {
                        // Done when the grade rose, or the popup went (a tap beside it closes it).
                        TapUntil(
                            [popup] { return ScreenLookup::CenterOf(popup->UpgradeButtonEnough->Object()); },
                            [target, grade] {
                                return target->Grade.Value() > grade || !Open<UIPCityUpgradePopup>();
                            },
                            TapsPerPurchase,
                            [this, target, grade, before, price](bool) {
                                if (target->Grade.Value() > grade) {
                                    Record(before, fmt::format("upgrade {} {}", target->UniqueID, grade + 1),
                                           *price);
                                }
                            });
                        CloseMapPopups();
                    });
                    return true;
                }
                PlanFirst([&] { CloseMapPopups(); });
                return true;
            });
        });
        return true;
    });
}

void Autoplayer::TapUntil(const Where& at, const std::function<bool()>& done, int taps,
                          const std::function<void(bool)>& after) {
    Tap(at);
    Wait(10);
    Then([this, at, done, taps, after] {
        const bool shown = done();
        if (shown || taps <= 1) {
            after(shown);
            return true;
        }
        // A tap the screen did not answer: a player taps again.
        PlanFirst([&] { TapUntil(at, done, taps - 1, after); });
        return true;
    });
}

void Autoplayer::TapBadge(SceneObject& button, SceneObject& look, const std::string& what, double price) {
    CloseMapPopups();
    BringIntoView(button.GetTransform().Position());
    SceneObject* target = &button;
    SceneObject* gone = &look;
    auto before = std::make_shared<ShownState>();
    Do([before] { *before = PlayerView::TopPanel().value_or(ShownState{}); });
    TapUntil([target] { return PlayerView::ScreenOf(*target); },
             [gone] { return !ScreenLookup::Shown(gone); }, TapsPerPurchase,
             [this, before, what, price](bool bought) {
                 if (bought) {
                     _blockedRoads.clear(); // an opening may clear the way for roads across closed land
                     Record(*before, what, price);
                 }
             });
}

void Autoplayer::TapUi(SceneObject& button, const std::function<bool()>& done, const std::string& what,
                       double price) {
    CloseMapPopups();
    SceneObject* target = &button;
    auto before = std::make_shared<ShownState>();
    Do([before] { *before = PlayerView::TopPanel().value_or(ShownState{}); });
    TapUntil([target] { return ScreenLookup::CenterOf(*target); }, done, TapsPerPurchase,
             [this, before, what, price](bool bought) {
                 if (bought) {
                     Record(*before, what, price);
                 }
             });
}

} // namespace wf
