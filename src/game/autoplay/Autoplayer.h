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
// Owns its finger, the queue of steps the finger takes (one pointer event or one look a frame;
// game/autoplay/steps) and its notes (the prices it last surveyed, the CSV record of the run). The
// app steps it before each frame. A step holds the map objects and popups it acts on by WeakRef: one
// that finds them gone ends the plan, and the autoplayer chooses again at its next look.
#pragma once

#include "framework/modules/WallClock.h"
#include "game/autoplay/AutoplayNotes.h"
#include "game/autoplay/steps/Finger.h"
#include "game/autoplay/steps/StepQueue.h"

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <vector>

namespace wf {

class Engine;

class Autoplayer {
public:
    // Game seconds between two looks at the screen while the finger is idle.
    static constexpr double ThinkSeconds = 0.5;
    // Road offers are looked for between each city and this many of its nearest cities.
    static constexpr int NeighboursPerCity = 3;
    // Game seconds between two second looks at what was out of reach or failed to buy.
    static constexpr double RetrySeconds = 120.0;
    // Game seconds a purchase that did not go through rests before it is tried again.
    static constexpr double FailedRestSeconds = 15.0;
    // Looks (one a think) spent watching for the tutorial hand before playing on without it.
    static constexpr int TutorialLooks = 40;

    Autoplayer(Engine& engine, const std::string& csvPath);
    // Asks the engine to quit this many game seconds after the first confirmed reset (-1: never).
    void QuitAfterReset(double seconds) { _quitAfterReset = seconds; }
    // Plays playMinutes of game time, then leaves for awayMinutes on the clock, again and again.
    // The clock is the game's settable one: it moves with every frame played and jumps while away.
    void PlayInSessions(double playMinutes, double awayMinutes, WallClock::Fixed& clock);

    bool Ok() const { return _notes.Record.Ok(); }
    const std::string& Error() const { return _notes.Record.Error(); }
    // Looks at the screen when due and injects this frame's pointer event; call before each frame.
    void BeforeFrame();

    int Purchases() const { return _notes.Purchases; }
    int Resets() const { return _resets; }
    int Returns() const { return _returns; }

private:
    // A thing to buy as the screen shows it now, or as a look at it showed it.
    struct Offer {
        std::string Name; // the event it is recorded as
        double Price = 0.0;
        std::function<void()> Buy; // plans the purchase, in the same look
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
    // The steps the autoplayer takes itself (queued as OwnStep): the pause of an app going to the
    // background; the time away passed on the clock and the resume, once the game is paused; the
    // wait for the reset to be done under its fade; what the autoplayer forgets after a reset.
    StepEnd GoAway();
    StepEnd ComeBack();
    StepEnd ResetSettled();
    StepEnd ResetDone();

    Engine& _engine;
    AutoplayNotes _notes;
    Finger _finger;
    StepQueue _queue;
    // The purchases that failed, until when each rests.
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
    int _resets = 0;
    WallClock::Fixed* _clock = nullptr;
    double _sessionSeconds = 0.0;
    double _awaySeconds = 0.0;
    double _nextLeave = -1.0;
    int _returns = 0;
};

} // namespace wf
