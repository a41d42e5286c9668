// ESAreaView: draws every area as its state says. The fill and outline colours (blended when they
// change), the outline's depth (open areas' outlines lie in front of closed ones'), whether the
// area's cities and decorations are shown (they grow in when the area opens), and which look of
// the unlock badge is shown (it grows in), with the price and the affordable or unaffordable look
// of the buy button.
//
// The view is rebuilt from the state on every change; it keeps only the grow-ins in flight, so a
// grow-in that is interrupted by another grows to the same authored size. A grow-in runs on the
// system and holds its object weakly: an object destroyed while growing (the continent rebuilt)
// is left alone.
#pragma once

#include "framework/ecs/OnEntitySystem.h"
#include "game/map/components/AreaState.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/scene/LifeFlag.h"

#include <glm/vec3.hpp>
#include <unordered_map>

namespace wf {

class CArea;
class MConfig;
class MMeta;
class Transform;

// The designer values of the area view.
struct ESAreaViewSettings {
    AnimationCurve UpsizeCurve =
        AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); // colour blends, city grow-in
    // A badge look's scale factor over its grow-in; it may overshoot 1.
    AnimationCurve IconsUpsizeCurve = DefaultIconsCurve();
    float LerpDuration = 0.5f;        // seconds of a colour blend and of the cities' grow-in
    float IconsUpsizeDuration = 1.0f; // seconds of a badge look's grow-in

    // Up past its size and back: 0 -> 1.15 at 0.55 -> 1.
    static AnimationCurve DefaultIconsCurve();
};

class ESAreaView final : public OnEntitySystem {
public:
    // How much more opaque the outline gets half-way through an opening.
    static constexpr float ThickOutlineAlpha = 0.1f;

    explicit ESAreaView(ESAreaViewSettings settings = {});

    const ESAreaViewSettings& Settings() const { return _settings; }

    // Clears the area's StateDisposable and shows `state`; a value outside the enumeration throws
    // std::out_of_range naming "state".
    void ApplyState(Entity& entity, AreaState state);
    void SetStateHidden(Entity& entity);
    void SetStateUnlocked(Entity& entity);
    void SetStateLocked(Entity& entity);
    void SetStateCanUnlockForMoney(Entity& entity);
    void SetStateCanUnlockForFree(Entity& entity);

    // Every fill sprite takes `fill`, every outline sprite `outline`, at once.
    static void ColorAreaSprites(CArea& area, const Color& fill, const Color& outline);
    // Every outline sprite moves to world z, keeping its x and y.
    static void SetOutlineZPos(CArea& area, float z);
    // Blends the area's colours to the targets in two halves of `duration` (the outline a little
    // more opaque at the half-way point); at once when the area lacks fill or outline sprites;
    // nothing when they already show the targets. Ends with the state or the registration.
    void BindAreaSpritesColorChange(Entity& entity, const Color& fill, const Color& outline, float duration);

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnSystemDisable() override;
    void OnEntityRegistered(Entity& entity) override;

private:
    // Closed looks share one colour pair; the badge shows `look` growing in.
    void SetStateClosed(Entity& entity, SceneObject* look, const glm::vec3& lookScale);
    // Switches the area's cities and decorations on or off; on, each grows in from nothing.
    void ShowContents(CArea& area, bool shown);
    void GrowIn(Transform& transform);
    void BindPrice(Entity& entity, CArea& area);

    ESAreaViewSettings _settings;
    MConfig* _mConfig = nullptr;
    MMeta* _mMeta = nullptr;
    // Grow-ins in flight: the size each grows to, which start is the current one, and whether the
    // transform's object is still there (the key is only compared, never followed, once it is gone).
    struct Growth {
        glm::vec3 Target{1.0f};
        int Generation = 0;
        std::shared_ptr<LifeFlag> Life;
        bool Alive() const { return Life && Life->alive; }
    };
    // The grow-in of `t` still running as `generation`, or null.
    Growth* CurrentGrowth(Transform* t, int generation);
    std::unordered_map<Transform*, Growth> _growing;
    int _growthGeneration = 0;
};

} // namespace wf
