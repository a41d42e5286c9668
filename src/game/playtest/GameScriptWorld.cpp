/*
 * Answers a script player's questions about the running game: where a target is, how to drag the
 * map toward it, and whether a wait is over. Locate and PanPath share MapPoint for map targets,
 * which checks the id and leaves the search to ScreenLookup; Locate and Holds share ShownButton
 * for buttons. The scene is searched afresh for each question, and no result is kept between them.
 * A failed lookup returns empty with its reason in why, while Holds drops the reason and answers
 * false.
 */
#include "game/playtest/GameScriptWorld.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "game/data/MData.h"
#include "game/playtest/ScreenLookup.h"
#include "platform/core/TypeName.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <typeinfo>

namespace wf {

namespace {

// The id a subject names: a whole number of 0 or more; -1 otherwise.
int IdOf(const ScriptSubject& s) {
    // A fraction is refused, not cut: 2.5 gives -1 rather than city 2.
    if (s.HasName || s.Number < 0.0 || std::floor(s.Number) != s.Number) {
        return -1;
    }
    return int(s.Number);
}

// The button lies on a screen of the type named `in` (on any screen when no name is given).
bool OnScreenNamed(const Button& button, const std::string& in) {
    if (in.empty()) {
        return true;
    }
    // Goes up from the button itself and past screens of other types, so a button in a panel
    // nested inside the named screen matches too. typeid on the dereferenced pointer gives the
    // object's actual class, not UIEntity.
    for (const Transform* t = &button.Object().GetTransform(); t; t = t->Parent()) {
        const UIEntity* screen = t->Object().GetBehaviour<UIEntity>();
        if (screen && ShortTypeName(typeid(*screen)) == in) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> GameScriptWorld::TargetKinds() const {
    return {"city", "area", "country", "button"};
}

std::vector<std::string> GameScriptWorld::ConditionKinds() const {
    return {"money", "level", "keys", "popup", "button"};
}

std::optional<glm::vec2> GameScriptWorld::Locate(const ScriptSubject& target, std::string& why) {
    if (!target.In.empty() && target.Kind != "button") {
        why = "only a button is named with the screen it lies on (\"in\")";
        return std::nullopt;
    }
    if (target.Kind == "button") {
        Button* button = ShownButton(target, why);
        if (!button) {
            return std::nullopt;
        }
        return ScreenLookup::CenterOf(button->Object());
    }
    std::optional<glm::vec3> world = MapPoint(target, why);
    // ScreenOf runs only when MapPoint found a place, so why keeps the reason of the step that
    // failed.
    std::optional<glm::vec2> at = world ? ScreenLookup::ScreenOf(*world, why) : std::nullopt;
    if (!at) {
        return std::nullopt;
    }
    const glm::vec2 screen = ScreenLookup::ScreenSize();
    // Map targets alone get this check; a button's centre is returned above as it is.
    if (!ScreenLookup::OnScreen(*at)) {
        why = fmt::format("it is off the screen, at ({:.0f}, {:.0f}) of {:.0f} x {:.0f}: pan to it first",
                          at->x, at->y, screen.x, screen.y);
        return std::nullopt;
    }
    return at;
}

std::optional<std::vector<glm::vec2>> GameScriptWorld::PanPath(const ScriptSubject& target,
                                                               std::string& why) {
    if (target.Kind == "button") {
        why = "buttons stay on the screen: only the map pans";
        return std::nullopt;
    }
    std::optional<glm::vec3> world = MapPoint(target, why);
    std::optional<glm::vec2> at = world ? ScreenLookup::ScreenOf(*world, why) : std::nullopt;
    if (!at) {
        return std::nullopt;
    }
    // One pan from a finger half the way past the middle: a long way is cut short by the screen's
    // edge and a second pan goes on. It keeps clear of the top panel and the stat buttons along the
    // top and bottom edges.
    const glm::vec2 screen = ScreenLookup::ScreenSize();
    // On a 1000 x 2000 screen the margin is (50, 300), which keeps the finger between (50, 300)
    // and (950, 1700).
    const glm::vec2 margin = screen * glm::vec2(0.05f, 0.15f);
    // The infinite limit leaves the move unscaled, so only the margins shorten it. The search for
    // bare map tries 8 rings, 4% of the screen width apart, the first being the wanted point
    // itself.
    const std::optional<PanStroke> stroke =
        ScreenLookup::PanToward(*at, {0.5f,
                                      std::numeric_limits<float>::infinity(),
                                      UiRect{margin, screen - margin},
                                      {8, 0.04f * screen.x, std::nullopt}});
    if (!stroke) {
        why = "no empty map to put a finger on";
        return std::nullopt;
    }
    const glm::vec2 start = stroke->From;
    const glm::vec2 end = stroke->To;
    std::vector<glm::vec2> path;
    // With 5 legs this gives 6 points, at 0, 0.2 and so on up to the whole way; the repeated end
    // makes 7.
    for (int i = 0; i <= PanLegs; ++i) {
        path.push_back(start + (end - start) * (float(i) / float(PanLegs)));
    }
    path.push_back(end); // held still before the lift, so the map does not glide on
    return path;
}

std::optional<glm::vec3> GameScriptWorld::MapPoint(const ScriptSubject& target, std::string& why) {
    const int id = IdOf(target);
    if (id < 0) {
        why = "a " + target.Kind + " is named by its id, a whole number of 0 or more";
        return std::nullopt;
    }
    return ScreenLookup::MapPoint(target.Kind, id, why);
}

bool GameScriptWorld::Holds(const ScriptSubject& condition) {
    if (condition.Kind == "button") {
        std::string why;
        return ShownButton(condition, why) != nullptr;
    }
    if (!condition.In.empty()) {
        return false; // only a button lies on a screen: Locate says so to a tap
    }
    if (condition.Kind == "popup") {
        const UIManager* ui = Managers::Resolve<UIManager>();
        if (!ui) {
            return false;
        }
        for (const UIPanel* panel : ui->ShowedPanels()) {
            if (ShortTypeName(typeid(*panel)) == condition.Name) {
                return true;
            }
        }
        return false;
    }
    // The remaining kinds compare numbers of the loaded continent; until there is one, the wait
    // stays unmet.
    const MData* data = Managers::Resolve<MData>();
    if (!data || !data->ContinentLoaded()) {
        return false;
    }
    if (condition.Kind == "money") {
        return data->CCData.Money >= condition.Number;
    }
    if (condition.Kind == "level") {
        return double(data->CCData.Level) >= condition.Number;
    }
    // Reached by any kind not matched above, so a new condition needs its own branch before this
    // line.
    return double(data->Keys.Value()) >= condition.Number; // the keys shown: a flight has landed
}

// Counts the matches instead of stopping at the first: with two usable buttons of one name the
// script has not said which it means, so neither is returned.
Button* GameScriptWorld::ShownButton(const ScriptSubject& named, std::string& why) {
    Button* found = nullptr;
    int shown = 0;
    for (Button* button : Engine::Current().Scenes().FindBehaviours<Button>()) {
        if (button->Object().Name() == named.Name && ScreenLookup::Usable(*button) &&
            OnScreenNamed(*button, named.In)) {
            found = button;
            ++shown;
        }
    }
    if (shown == 0) {
        why = named.In.empty() ? "no button of that name is shown and usable now"
                               : "no button of that name is shown and usable now on an open " + named.In;
        return nullptr;
    }
    if (shown > 1) {
        why = fmt::format("{} buttons of that name are shown: say which by the screen it lies on (\"in\")",
                          shown);
        return nullptr;
    }
    return found;
}

} // namespace wf
