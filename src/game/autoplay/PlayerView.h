// What the autoplayer reads off the screen beyond what ScreenLookup answers (where things are, what
// is shown and usable): the money, level and keys the top panel shows; the amounts labels show;
// which cities are drawn and which roads join them; where on the map it may touch (the safe zone)
// and a spot of bare map there to pan from; the tutorial hand's fingertip.
//
// Owns nothing: every call reads the scene as it is this frame. Nothing here reads the economy's
// numbers, only what a label or a look shows.
#pragma once

#include "game/autoplay/PlayRecord.h"
#include "game/playtest/ScreenLookup.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace wf {

class CCity;
class SceneObject;
class Text;
class TextRenderer;
class UIManager;

class PlayerView {
public:
    // The share of the screen kept clear of the top panel and the bottom buttons, where the
    // autoplayer touches the map: x and y fractions from the lower left.
    static constexpr glm::vec2 SafeMin{0.04f, 0.25f};
    static constexpr glm::vec2 SafeMax{0.96f, 0.78f};

    // The top panel's money, level and keys; nullopt while it is not shown.
    static std::optional<ShownState> TopPanel();
    // Where a map point is on the screen now (pixels from the lower left); off the screen without
    // a map camera.
    static glm::vec2 ScreenOf(const glm::vec3& world);
    static glm::vec2 ScreenOf(const SceneObject& mapObject);
    // The safe zone on the screen now, and whether a screen point lies in it.
    static UiRect SafeZone();
    static bool InSafeZone(glm::vec2 screen);
    // Where the autoplayer looks for bare map: rings in the safe zone, and a point of it near `near`
    // where only bare map is under the finger.
    static wf::BareMapSearch BareMapSearch();
    static std::optional<glm::vec2> BareMapPoint(glm::vec2 near);
    // The amount a label shows; nullopt for none or no amount.
    static std::optional<double> Amount(const Text* label);
    static std::optional<double> Amount(const TextRenderer* label);
    // The cities drawn on the map (their area open).
    static std::vector<CCity*> ShownCities();
    // The roads drawn on the map (each connection counts once per direction).
    static int RoadsShown();
    // Whether a road is drawn between the two cities.
    static bool Joined(const CCity& a, const CCity& b);
    // The tutorial hand's fingertip on the screen while the hand is shown and visible.
    static std::optional<glm::vec2> TutorialFingertip();
    // The UI manager of the run, or null before it is there.
    static UIManager* Ui();
};

} // namespace wf
