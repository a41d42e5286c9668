/*
 * Translates between the map, the UI and screen points for code that plays the game by touch.
 * World positions go through the main camera, and UI elements through their screen corners. For
 * cities and buy badges the components are searched by id, and the model's state picks which badge
 * counts. PanToward builds on BareMapPoint, which looks for a spot where a finger would hit
 * neither a map object nor the UI. Nothing is cached, so a result holds only until the camera, a
 * screen or the map changes.
 */
#include "game/playtest/ScreenLookup.h"

#include "framework/core/Triggerable.h"
#include "framework/ui/UIEntity.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CCountry.h"
#include "game/map/components/MapLayers.h"
#include "platform/input/Raycaster.h"
#include "platform/loop/Engine.h"
#include "platform/physics2d/components/Collider2DBehaviour.h"
#include "platform/physics2d/components/Physics2D.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace wf {

namespace {

// A linear search over the components listed now; null when none has the id.
template <class T> T* WithId(int id) {
    for (T* item : T::GetAllComponents()) {
        if (item->UniqueID == id) {
            return item;
        }
    }
    return nullptr;
}

// The buy badge's tap target on the map; why names the state when there is no badge to tap. Chosen
// by the model's state, not by looks: a script names its badge by id and is told the state when it
// offers none (the autoplayer chooses by the looks a player sees, in Autoplayer).
const Triggerable* OfferedBadge(const Triggerable* button, bool offered, const char* state,
                                std::string& why) {
    // A badge may be offered by the state and still be missing or inactive; that is refused with
    // the same message, which then names the offering state.
    if (!offered || !button || !button->Object().ActiveInHierarchy()) {
        why = std::string("it offers no purchase now (") + state + ")";
        return nullptr;
    }
    return button;
}

// Reads area.AreaUnlock unchecked, so callers test it for null first.
const Triggerable* AreaBadge(const CArea& area, std::string& why) {
    const AreaState state = area.State.Value();
    const bool free = state == AreaState::CanUnlockForFree;
    return OfferedBadge(free ? area.AreaUnlock->UnlockForFreeButton : area.AreaUnlock->UnlockForMoneyButton,
                        free || state == AreaState::CanUnlockForMoney, AreaStateName(state), why);
}

// Exactly two states offer a purchase; in the others the money button is passed along with offered
// false, which makes OfferedBadge refuse it and name the state.
const Triggerable* CountryBadge(const CCountry& country, std::string& why) {
    const CountryState state = country.State.Value();
    const bool free = state == CountryState::CanUnlockForFree;
    return OfferedBadge(free ? country.UnlockForFreeButton : country.UnlockButton,
                        free || state == CountryState::CanUnlock, CountryStateName(state), why);
}

// The screen box of the colliders of the object and its children (a city's tap area may be a
// child's): what a finger must land on.
std::optional<UiRect> HitArea(const SceneObject& object) {
    CameraBehaviour* camera = CameraBehaviour::Main();
    if (!camera) {
        return std::nullopt;
    }
    std::optional<Aabb2D> box;
    for (Collider2DBehaviour* collider : object.GetBehavioursInChildren<Collider2DBehaviour>()) {
        // A collider whose handle has generation 0 is skipped before its bounds are asked for.
        if (!collider->IsActiveAndEnabled() || !collider->Handle().Generation) {
            continue;
        }
        // Done before the bounds are read, so that an object moved this frame is measured where it
        // is now.
        collider->SyncTransform();
        const Aabb2D b = Physics2D::World().GetBounds(collider->Handle());
        box = box ? Aabb2D{glm::min(box->Min, b.Min), glm::max(box->Max, b.Max)} : b;
    }
    if (!box) {
        return std::nullopt;
    }
    // The two corners are sorted again after projection, because the smaller world corner need not
    // be the smaller one on the screen.
    const glm::vec2 a(camera->Camera().WorldToScreenPoint({box->Min, 0.0f}));
    const glm::vec2 b(camera->Camera().WorldToScreenPoint({box->Max, 0.0f}));
    return UiRect{glm::min(a, b), glm::max(a, b)};
}

// A UI element takes a press at the screen point (a popup over the map, a panel along an edge).
bool UiUnder(glm::vec2 screen, std::vector<RaycastResult>& hits) {
    // The caller owns hits, so a search with many probes can reuse one buffer; old results are
    // cleared first.
    hits.clear();
    Raycaster::RaycastAll(screen, hits);
    return std::any_of(hits.begin(), hits.end(), [](const RaycastResult& hit) { return hit.IsUi; });
}

// An object without a usable collider, or a map without a camera, adds no entry.
void AddTarget(std::vector<MapTapTarget>& out, std::string name, const SceneObject& object) {
    if (std::optional<UiRect> screen = HitArea(object)) {
        out.push_back({std::move(name), object.GetTransform().Position(), *screen});
    }
}

} // namespace

glm::vec2 ScreenLookup::ScreenSize() {
    return glm::vec2(Engine::Current().GetBackend().ScreenSize());
}

// Fails only without a camera: a point off the screen still gets coordinates, which PanToward
// needs to know the direction.
std::optional<glm::vec2> ScreenLookup::ScreenOf(const glm::vec3& world, std::string& why) {
    CameraBehaviour* camera = CameraBehaviour::Main();
    if (!camera) {
        why = "there is no map camera";
        return std::nullopt;
    }
    return glm::vec2(camera->Camera().WorldToScreenPoint(world));
}

// The edges count as on the screen.
bool ScreenLookup::OnScreen(glm::vec2 p) {
    const glm::vec2 screen = ScreenSize();
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y;
}

UiRect ScreenLookup::ScreenRect(const RectTransform& rect) {
    const auto corners = rect.ScreenCorners();
    // Starts from a real corner, not from zero, which would stretch the box to the origin. Going
    // through all corners also covers a rotated element.
    UiRect box{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        box.Min = glm::min(box.Min, c);
        box.Max = glm::max(box.Max, c);
    }
    return box;
}

glm::vec2 ScreenLookup::CenterOf(SceneObject& uiElement) {
    return ScreenRect(RectTransform::Of(uiElement)).Center();
}

// Checks each UIEntity from the object up to the root, so one closed or invisible parent screen is
// enough to fail. An object under no screen at all passes.
bool ScreenLookup::OnOpenScreens(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const UIEntity* screen = t->Object().GetBehaviour<UIEntity>();
        if (screen && (!screen->IsOpen.Value() || !screen->IsVisible())) {
            return false;
        }
    }
    return true;
}

bool ScreenLookup::Shown(const SceneObject* object) {
    return object && object->ActiveInHierarchy() && OnOpenScreens(*object);
}

// Shown covers the hierarchy and the screens; a button that is visible but not interactable is
// still refused.
bool ScreenLookup::Usable(const Button& button) {
    return Shown(&button.Object()) && button.IsInteractable();
}

// Searches outward in rings and returns the first free point, so the result lies on the nearest
// ring that has one. Empty when there is no camera or when all the rings are taken.
std::optional<glm::vec2> ScreenLookup::BareMapPoint(glm::vec2 wanted, const BareMapSearch& search) {
    CameraBehaviour* camera = CameraBehaviour::Main();
    if (!camera) {
        return std::nullopt;
    }
    std::vector<RaycastResult> hits;
    for (int ring = 0; ring < search.Rings; ++ring) {
        // Ring 0 is the wanted point alone, ring 1 has 8 points and ring 2 has 16, so neighbours
        // stay about 0.8 of a step apart however wide the ring is. 8 rings make at most 225
        // probes.
        const int around = std::max(1, 8 * ring);
        for (int i = 0; i < around; ++i) {
            const float angle = 6.2831853f * float(i) / float(around);
            const glm::vec2 p =
                wanted + float(ring) * search.Step * glm::vec2(std::cos(angle), std::sin(angle));
            if (search.Zone && !search.Zone->Contains(p)) {
                continue;
            }
            const glm::vec3 world = camera->Camera().ScreenToWorldPoint({p, 10.0f});
            // Colliders on the BlockingAreasMask layers do not count as obstacles. The UI raycast
            // runs only for points that pass the physics test.
            if (Physics2D::OverlapPoint(glm::vec2(world), ~MapLayers::BlockingAreasMask).empty() &&
                !UiUnder(p, hits)) {
                return p;
            }
        }
    }
    return std::nullopt;
}

std::optional<PanStroke> ScreenLookup::PanToward(glm::vec2 at, const PanReach& reach) {
    const glm::vec2 center = ScreenSize() * 0.5f;
    // Moving the map by middle - at brings the point to the middle; a finger starting past the
    // middle on the far side has the room on the screen for that move.
    glm::vec2 move = center - at;
    // Scales both axes by one factor, so a shortened pan keeps its direction.
    if (glm::length(move) > reach.Longest) {
        move *= reach.Longest / glm::length(move);
    }
    const auto kept = [&reach](glm::vec2 p) {
        return reach.Keep ? glm::clamp(p, reach.Keep->Min, reach.Keep->Max) : p;
    };
    // On a 1000 x 2000 screen with a lead of 0.5, a point at (900, 1000) gives the move (-400, 0):
    // the finger aims to start at (700, 1000) and ends at (300, 1000).
    const std::optional<glm::vec2> from = BareMapPoint(kept(center - move * reach.Lead), reach.Search);
    if (!from) {
        return std::nullopt;
    }
    // Measured from the start actually found, not the one wanted, so a start shifted by the search
    // does not change the move. Only the Keep box can still cut it short.
    return PanStroke{*from, kept(*from + move)};
}

std::optional<glm::vec3> ScreenLookup::MapPoint(const std::string& kind, int id, std::string& why) {
    if (kind == "city") {
        const CCity* city = WithId<CCity>(id);
        if (!city) {
            why = "the map has no such city now";
            return std::nullopt;
        }
        return city->GetTransform().Position();
    }
    const Triggerable* badge = nullptr;
    if (kind == "area") {
        const CArea* area = WithId<CArea>(id);
        if (!area || !area->AreaUnlock) {
            why = "the map has no such area now";
            return std::nullopt;
        }
        badge = AreaBadge(*area, why);
    } else {
        // Any kind other than city and area is taken as a country, so a new kind needs its own
        // branch above.
        const CCountry* country = WithId<CCountry>(id);
        if (!country) {
            why = "the map has no such country now";
            return std::nullopt;
        }
        badge = CountryBadge(*country, why);
    }
    if (!badge) {
        return std::nullopt;
    }
    return badge->Object().GetTransform().Position();
}

// Lists what can be tapped on the map now: cities first, then area badges, then country badges.
// The reasons written to why are dropped, since a badge that is not offered is simply left out.
std::vector<MapTapTarget> ScreenLookup::MapTapTargets() {
    std::vector<MapTapTarget> out;
    std::string why;
    for (const CCity* city : CCity::GetAllComponents()) {
        // Cities need this test here; for badges OfferedBadge has already made it.
        if (city->Object().ActiveInHierarchy()) {
            AddTarget(out, fmt::format("city {}", city->UniqueID), city->Object());
        }
    }
    for (const CArea* area : CArea::GetAllComponents()) {
        const Triggerable* badge = area->AreaUnlock ? AreaBadge(*area, why) : nullptr;
        if (badge) {
            AddTarget(out, fmt::format("area {}", area->UniqueID), badge->Object());
        }
    }
    for (const CCountry* country : CCountry::GetAllComponents()) {
        if (const Triggerable* badge = CountryBadge(*country, why)) {
            AddTarget(out, fmt::format("country {}", country->UniqueID), badge->Object());
        }
    }
    return out;
}

} // namespace wf
