// What a player sees where on the screen now, shared by scripted play (GameScriptWorld), the UI
// dump (UiDump) and the autoplayer: where a map point or a UI element is on the screen, whether a
// button is shown and usable, bare map to touch and the drag that pans a map point toward the
// middle, and the map objects a finger can tap (cities and the buy badges offered now) with their
// hit areas on the screen. Reads the map, the camera and the UI; changes nothing.
//
// Screen positions are pixels from the bottom-left corner, as pointer events carry them.
#pragma once

#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace wf {

class Button;
class SceneObject;

// A map object a tap reaches: its name, where it is on the map, and its hit area on the screen.
struct MapTapTarget {
    std::string Name;
    glm::vec3 World{0.0f};
    UiRect Screen;
};

// Where to look for a spot of bare map: rings around the wanted point, nearest first, `Rings` of
// them `Step` pixels apart, keeping inside `Zone` when one is given.
struct BareMapSearch {
    int Rings = 8;
    float Step = 0.0f;
    std::optional<UiRect> Zone;
};

// How a pan drags the map toward a point: the finger starts on bare map found by `Search` near the
// middle, or `Lead` of the way past it on the side away from the point; the stroke is at most
// `Longest` pixels (a longer way takes more pans), and `Keep`, when given, holds the start and the
// end inside it (clear of the panels along the edges, which would take the press).
struct PanReach {
    float Lead = 0.0f;
    float Longest = std::numeric_limits<float>::infinity();
    std::optional<UiRect> Keep;
    BareMapSearch Search;
};

// Where a pan's finger goes down and where it is lifted.
struct PanStroke {
    glm::vec2 From{0.0f};
    glm::vec2 To{0.0f};
};

struct ScreenLookup {
    // The drawable screen in pixels: the one the finger touches, with or without a map camera.
    static glm::vec2 ScreenSize();
    // Where a map point is on the screen now, inside it or not; nullopt (with why) without a camera.
    static std::optional<glm::vec2> ScreenOf(const glm::vec3& world, std::string& why);
    // Whether the screen point lies on the screen, edges included.
    static bool OnScreen(glm::vec2 screen);
    // The box of a UI element's four corners on the screen.
    static UiRect ScreenRect(const RectTransform& rect);
    // The middle of a UI element on the screen: where a finger taps it.
    static glm::vec2 CenterOf(SceneObject& uiElement);
    // Every screen (UI entity) the object lies on is open and drawn: a hidden popup keeps its
    // objects active.
    static bool OnOpenScreens(const SceneObject& object);
    // Drawn: there, active (itself and every parent) and on open screens.
    static bool Shown(const SceneObject* object);
    // Shown and interactable.
    static bool Usable(const Button& button);
    // A screen point where only bare map is under the finger (no city, badge or road builder),
    // as near `wanted` as the search finds one.
    static std::optional<glm::vec2> BareMapPoint(glm::vec2 wanted, const BareMapSearch& search);
    // The drag that moves the map point now at screen point `at` toward the middle of the screen
    // (the map follows the finger); nullopt when there is no bare map to start it on.
    static std::optional<PanStroke> PanToward(glm::vec2 at, const PanReach& reach);

    // Where a city (kind "city") or the buy badge an area or a country offers now ("area",
    // "country") is on the map, by id; nullopt with why when there is none to tap.
    static std::optional<glm::vec3> MapPoint(const std::string& kind, int id, std::string& why);
    // Every city and every offered buy badge, with its hit area on the screen (on it or not).
    static std::vector<MapTapTarget> MapTapTargets();
};

} // namespace wf
