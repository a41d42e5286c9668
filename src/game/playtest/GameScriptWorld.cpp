#include "game/playtest/GameScriptWorld.h"

#include "framework/core/Manager.h"
#include "framework/core/Triggerable.h"
#include "framework/ui/UIManager.h"
#include "game/data/MData.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CCountry.h"
#include "platform/core/TypeName.h"
#include "platform/loop/Engine.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <fmt/format.h>
#include <typeinfo>

namespace wf {

namespace {

// The id a subject names: a whole number of 0 or more; -1 otherwise.
int IdOf(const ScriptSubject& s) {
    if (s.HasName || s.Number < 0.0 || std::floor(s.Number) != s.Number) {
        return -1;
    }
    return int(s.Number);
}

template <class T> T* WithId(int id) {
    for (T* item : T::GetAllComponents()) {
        if (item->UniqueID == id) {
            return item;
        }
    }
    return nullptr;
}

// Where a point of the map is on the screen now; nullopt with why when no camera shows it there.
std::optional<glm::vec2> OnScreen(const glm::vec3& world, std::string& why) {
    CameraBehaviour* camera = CameraBehaviour::Main();
    if (!camera) {
        why = "there is no map camera";
        return std::nullopt;
    }
    const glm::vec2 at = glm::vec2(camera->Camera().WorldToScreenPoint(world));
    const glm::vec2 screen = glm::vec2(Engine::Current().GetBackend().ScreenSize());
    if (at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y) {
        why = fmt::format("it is off the screen, at ({:.0f}, {:.0f}) of {:.0f} x {:.0f}", at.x, at.y,
                          screen.x, screen.y);
        return std::nullopt;
    }
    return at;
}

// The buy badge's tap target, on the screen; why names the state when there is no badge to tap.
std::optional<glm::vec2> BadgeOnScreen(const Triggerable* button, bool offered, const char* state,
                                       std::string& why) {
    if (!offered || !button || !button->Object().ActiveInHierarchy()) {
        why = std::string("it offers no purchase now (") + state + ")";
        return std::nullopt;
    }
    return OnScreen(button->Object().GetTransform().Position(), why);
}

} // namespace

std::vector<std::string> GameScriptWorld::TargetKinds() const {
    return {"city", "area", "country", "button"};
}

std::vector<std::string> GameScriptWorld::ConditionKinds() const {
    return {"money", "level", "keys", "popup", "button"};
}

std::optional<glm::vec2> GameScriptWorld::Locate(const ScriptSubject& target, std::string& why) {
    if (target.Kind == "button") {
        Button* button = ShownButton(target.Name, why);
        if (!button) {
            return std::nullopt;
        }
        const auto corners = RectTransform::Of(button->Object()).ScreenCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    const int id = IdOf(target);
    if (id < 0) {
        why = "a " + target.Kind + " is named by its id, a whole number of 0 or more";
        return std::nullopt;
    }
    if (target.Kind == "city") {
        const CCity* city = WithId<CCity>(id);
        if (!city) {
            why = "the map has no such city now";
            return std::nullopt;
        }
        return OnScreen(city->GetTransform().Position(), why);
    }
    if (target.Kind == "area") {
        const CArea* area = WithId<CArea>(id);
        if (!area || !area->AreaUnlock) {
            why = "the map has no such area now";
            return std::nullopt;
        }
        const AreaState state = area->State.Value();
        const bool free = state == AreaState::CanUnlockForFree;
        return BadgeOnScreen(free ? area->AreaUnlock->UnlockForFreeButton
                                  : area->AreaUnlock->UnlockForMoneyButton,
                             free || state == AreaState::CanUnlockForMoney, AreaStateName(state), why);
    }
    const CCountry* country = WithId<CCountry>(id);
    if (!country) {
        why = "the map has no such country now";
        return std::nullopt;
    }
    const CountryState state = country->State.Value();
    const bool free = state == CountryState::CanUnlockForFree;
    return BadgeOnScreen(free ? country->UnlockForFreeButton : country->UnlockButton,
                         free || state == CountryState::CanUnlock, CountryStateName(state), why);
}

bool GameScriptWorld::Holds(const ScriptSubject& condition) {
    if (condition.Kind == "button") {
        std::string why;
        return ShownButton(condition.Name, why) != nullptr;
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
    return double(data->Keys.Value()) >= condition.Number; // the keys shown: a flight has landed
}

Button* GameScriptWorld::ShownButton(const std::string& name, std::string& why) {
    Button* found = nullptr;
    int shown = 0;
    for (Button* button : Engine::Current().Scenes().FindBehaviours<Button>()) {
        if (button->Object().Name() == name && button->Object().ActiveInHierarchy() &&
            button->IsInteractable()) {
            found = button;
            ++shown;
        }
    }
    if (shown == 0) {
        why = "no button of that name is shown and usable now";
        return nullptr;
    }
    if (shown > 1) {
        why =
            fmt::format("{} buttons of that name are shown: say which by waiting for its popup alone", shown);
        return nullptr;
    }
    return found;
}

} // namespace wf
