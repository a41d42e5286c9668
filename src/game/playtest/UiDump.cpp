/*
 * Lists what is on the screen in two passes: first the object tree of each open screen, then the
 * map's tap targets. Capture filters whole screens and AddElements walks down the children of
 * those that pass, building each element's path as it goes. ScreenLookup answers where things are
 * and whether they can be used; PointRect converts its pixel boxes for both passes.
 */
#include "game/playtest/UiDump.h"

#include "framework/ui/UIEntity.h"
#include "game/playtest/DumpFile.h"
#include "game/playtest/ScreenLookup.h"
#include "platform/core/TypeName.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <typeinfo>

namespace wf {

namespace {

// Screen pixels from the bottom-left to window points from the top-left, rounded to 0.1 point.
nlohmann::ordered_json PointRect(const UiRect& r) {
    // The y axis flips, so the box's top edge, Max.y, becomes the y value. With 2 pixels per point
    // and a screen 1000 pixels high, a box from (100, 200) to (301, 260) gives [50, 370, 100.5,
    // 30].
    const float perPoint = Engine::Current().GetBackend().PixelsPerPoint();
    const float height = ScreenLookup::ScreenSize().y;
    auto round = [perPoint](float v) { return std::round(double(v) / double(perPoint) * 10.0) / 10.0; };
    return {round(r.Min.x), round(height - r.Max.y), round(r.Size().x), round(r.Size().y)};
}

// Whether any group above the object has faded it out.
bool FadedOut(const SceneObject& object) {
    // Starts at the object itself, so its own group counts as well as its parents'.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const CanvasGroup* group = t->Object().GetBehaviour<CanvasGroup>();
        if (group && group->Alpha <= 0.0f) {
            return true;
        }
    }
    return false;
}

// Adds the object, then its children, so a parent precedes what lies below it. An inactive object
// ends the walk for its whole subtree; since Capture starts below an active root, testing
// ActiveSelf at each level is enough.
void AddElements(nlohmann::ordered_json& out, const SceneObject& object, const std::string& path) {
    if (!object.ActiveSelf()) {
        return;
    }
    const Graphic* graphic = object.GetBehaviour<Graphic>();
    const Button* button = object.GetBehaviour<Button>();
    const RectTransform* rect = object.GetBehaviour<RectTransform>();
    const bool drawn = graphic && graphic->IsActiveAndEnabled() && graphic->Color.a > 0.0f;
    const bool usable = button && ScreenLookup::Usable(*button);
    // A usable button is listed even when its own graphic is missing or transparent. An object
    // that fails this test is left out, but its children are still visited.
    if (rect && (drawn || usable)) {
        nlohmann::ordered_json element = {
            {"name", path}, {"rect", PointRect(ScreenLookup::ScreenRect(*rect))}, {"interactive", usable}};
        if (const Text* text = object.GetBehaviour<Text>()) {
            element["text"] = text->GetText();
        }
        out.push_back(std::move(element));
    }
    for (const Transform* child : object.GetTransform().Children()) {
        AddElements(out, child->Object(), path + "/" + child->Object().Name());
    }
}

} // namespace

nlohmann::ordered_json UiDump::Capture() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const UIEntity* screen : Engine::Current().Scenes().FindBehaviours<UIEntity>()) {
        const SceneObject& root = screen->Object();
        if (!root.ActiveInHierarchy() || !ScreenLookup::OnOpenScreens(root) || FadedOut(root)) {
            continue;
        }
        // Dereferencing the pointer makes typeid give the concrete screen type, not UIEntity. The
        // root adds only this prefix and is not listed itself.
        const std::string name = ShortTypeName(typeid(*screen));
        for (const Transform* child : root.GetTransform().Children()) {
            AddElements(out, child->Object(), name + "/" + child->Object().Name());
        }
    }
    for (const MapTapTarget& target : ScreenLookup::MapTapTargets()) {
        // The centre decides: a target with its centre on the screen keeps its full box, which may
        // reach past the edges and so give a negative x or y.
        if (ScreenLookup::OnScreen(target.Screen.Center())) {
            out.push_back({{"name", target.Name}, {"rect", PointRect(target.Screen)}, {"interactive", true}});
        }
    }
    return out;
}

bool UiDump::Write(const std::filesystem::path& path, std::string& why) {
    return DumpFile::Write(path, Capture(), why);
}

} // namespace wf
