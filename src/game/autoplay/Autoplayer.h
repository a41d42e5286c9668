// The autoplayer: a player program inside the game. It reads only the screen (PlayerView: the map,
// the prices on badges, popups and buttons, the money in the top panel) and acts only through
// pointer events it injects into the engine, as a finger would: it follows the tutorial hand,
// opens free countries and areas, surveys the road prices by dragging between neighbouring cities
// and the upgrade prices by opening the cities' popups, then buys the cheapest thing it can pay for
// (a road, a city upgrade, a stat upgrade, an area, a country for keys) and confirms the continent
// reset when it is offered. It pans the map like a player to reach what it wants to touch. It closes
// the welcome-back popup, recording the offline payment it shows. In sessions it plays a while,
// leaves (the game paused as when the app goes to the background, the settable clock moved on),
// comes back and plays on.
//
// Owns its finger's queue of steps (one pointer event or one look a frame), the prices it last
// surveyed and the CSV record of the run. The app steps it before each frame. Map objects in
// the queue are only touched while the continent stands: a reset empties the queue first.
#pragma once

#include "framework/modules/WallClock.h"
#include "game/autoplay/PlayRecord.h"
#include "platform/loop/PlatformEvent.h"

#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wf {

class CCity;
class Engine;
class SceneObject;

class Autoplayer {
public:
    // Game seconds between two looks at the screen while the finger is idle.
    static constexpr double ThinkSeconds = 0.5;
    // Road offers are looked for between each city and this many of its nearest cities.
    static constexpr int NeighboursPerCity = 3;
    static constexpr int Finger = 100;
    // Game seconds between two second looks at what was out of reach or failed to buy.
    static constexpr double RetrySeconds = 120.0;
    // Game seconds a purchase that did not go through rests before it is tried again.
    static constexpr double FailedRestSeconds = 15.0;
    // Taps on a buy button before a purchase counts as not gone through.
    static constexpr int TapsPerPurchase = 3;
    // Looks (one a think) spent watching for the tutorial hand before playing on without it.
    static constexpr int TutorialLooks = 40;

    Autoplayer(Engine& engine, const std::string& csvPath);
    // Asks the engine to quit this many game seconds after the first confirmed reset (-1: never).
    void QuitAfterReset(double seconds) { _quitAfterReset = seconds; }
    // Plays playMinutes of game time, then leaves for awayMinutes on the clock, again and again.
    // The clock is the game's settable one: it moves with every frame played and jumps while away.
    void PlayInSessions(double playMinutes, double awayMinutes, WallClock::Fixed& clock);

    bool Ok() const { return _record.Ok(); }
    const std::string& Error() const { return _record.Error(); }
    // Looks at the screen when due and injects this frame's pointer event; call before each frame.
    void BeforeFrame();

    int Purchases() const { return _purchases; }
    int Resets() const { return _resets; }
    int Returns() const { return _returns; }

private:
    // One step of the finger: true when done (a step that is not done runs again next frame).
    using Step = std::function<bool()>;
    // Where on the screen a step acts, looked up when it runs (the map may have moved).
    using Where = std::function<glm::vec2()>;

    // A thing to buy as the screen shows it now, or as a look at it showed it.
    struct Offer {
        std::string Name; // the event it is recorded as
        double Price = 0.0;
        std::function<void()> Buy; // plans the purchase
    };
    // A city's upgrade price as its popup showed it, for the grade it had then.
    struct UpgradePrice {
        int Grade = 0;
        double Price = 0.0;
    };

    double Now() const;
    void Think();
    bool HandlePopups();
    // Leaves when the session is over: pause, the clock moved on, resume.
    void LeaveWhenDue();
    bool HandleFreeOpenings();
    bool FollowTutorial();
    // Plans looks at the road and upgrade prices not seen yet; false when every price is known.
    bool Survey();
    std::vector<Offer> Offers(const ShownState& shown);
    // Whether the shown money covers a price read from a short label (which may read low).
    static bool Covers(double money, double price);
    void Record(const ShownState& before, const std::string& what, double price);

    // Plans, appended to the finger's queue.
    void Then(Step step) { _queue.push_back(std::move(step)); }
    // Runs `plan` so that the steps it appends come before everything queued now.
    void PlanFirst(const std::function<void()>& plan);
    void Do(std::function<void()> action);
    void Wait(int frames);
    void Pointer(PlatformEventType type, Where at);
    void Tap(const Where& at);
    // Down, DragPath's moves, up.
    void Drag(const Where& from, const Where& to);
    // DragPath's moves of one leg, the finger kept down.
    void Slide(const Where& from, const Where& to);
    void BringIntoView(glm::vec3 world, int attempt = 0);
    void CloseMapPopups();
    void ProbeRoad(CCity& a, CCity& b, bool buy);
    void ProbeUpgrade(CCity& city, bool buy);
    // Taps a map badge and, when the look `gone` is hidden after it, records the purchase.
    void TapBadge(SceneObject& button, SceneObject& look, const std::string& what, double price);
    void TapUi(SceneObject& button, const std::function<bool()>& done, const std::string& what, double price);
    // Taps until `done` holds, at most `taps` times, then calls `after` with whether it holds.
    void TapUntil(const Where& at, const std::function<bool()>& done, int taps,
                  const std::function<void(bool)>& after);

    Engine& _engine;
    PlayRecord _record;
    std::deque<Step> _queue;
    // Prices seen, by city ids: a road's price stays until it is built, an upgrade's until the
    // city's grade changes. Pairs a closed area blocks are looked at again after an opening.
    std::map<std::pair<int, int>, double> _roadPrices;
    std::set<std::pair<int, int>> _blockedRoads;
    std::map<int, UpgradePrice> _upgradePrices;
    // The purchase planned last, until the screen shows it done; what failed, until when it rests.
    std::string _attempt;
    std::map<std::string, double> _failed;
    double _nextThink = 0.0;
    double _nextRetry = RetrySeconds;
    double _quitAfterReset = -1.0;
    double _firstResetAt = -1.0;
    bool _zoomedOut = false;
    // A survey was planned at the last look, so the queue that just ran was its looks.
    bool _surveyed = false;
    std::vector<glm::vec2> _handSeen;
    int _tutorialLooks = 0;
    int _purchases = 0;
    int _resets = 0;
    WallClock::Fixed* _clock = nullptr;
    double _sessionSeconds = 0.0;
    double _awaySeconds = 0.0;
    double _nextLeave = -1.0;
    int _returns = 0;
};

} // namespace wf
