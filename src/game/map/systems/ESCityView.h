// ESCityView: keeps every city's look in step with its grade. The building shows the sprite of the
// grade (grade 0, a city without roads, looks like grade 1), the white circle under it grows with
// the grade, and a city that reaches grade 2 or more squashes its building to nothing, swaps the
// sprite and grows it back with an overshoot.
//
// The circle is drawn either by its own sprite renderer or by the instanced renderer, reached
// through the ICityView it provides (resolved at each use), which keeps one view record per city:
// made when the city registers, written whenever the circle moves or grows, deleted when the city
// leaves. A city that registers while no instanced renderer is there keeps its own renderer,
// whatever it asks, so the map never loses a circle.
//
// A city's running grade animation lives in its UpgradeAnimationDisposable.
#pragma once

#include "framework/core/Needs.h"
#include "framework/ecs/OnEntitySystem.h"
#include "game/map/systems/ICityView.h"
#include "platform/math/AnimationCurve.h"

#include <functional>
#include <string>

namespace wf {

class CCity;
class MConfig;
class SpriteRenderer;

// The designer values of the city view.
struct ESCityViewSettings {
    // Time fraction of an animation phase in, blend factor out.
    AnimationCurve CitySizeCurveX = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    AnimationCurve CitySizeCurveY = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Points a building renderer at a sprite of the art atlas; empty: keep the renderer's width and
    // take the region from the installed art library.
    std::function<void(SpriteRenderer&, const std::string&)> ApplySprite;
};

class ESCityView final : public OnEntitySystem {
public:
    // Seconds after registration during which the view record follows the circle every frame.
    static constexpr float SettleSeconds = 1.0f;
    static constexpr float ShrinkSeconds = 0.2f;
    static constexpr float GrowSeconds = 0.35f;
    static constexpr float SettleScaleSeconds = 0.15f;
    static constexpr float Overshoot = 1.15f;

    explicit ESCityView(ESCityViewSettings settings = {});

    // The circle parent's uniform scale at a grade (grade 0 counts as 1).
    static float CircleScale(int grade);

    // A new view record for the city (an older one of the city is deleted first); needs the
    // instanced renderer.
    void CreateLCView(CCity& city);
    // Writes the circle's world position and transform into the city's record, if it has one.
    void UpdateLCView(CCity& city);
    // Stops a running grade animation and shows `grade`: at once up to grade 1 and for a city far
    // from the screen (MCamera::MayShowSoon), animated above.
    void BindGradeChange(CCity& city, int grade);

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnEntityRegistered(Entity& entity) override;
    void OnEntityUnregistered(Entity& entity) override;

private:
    // The grade's building sprite on the city; a grade the sprite lists lack is logged.
    void ShowGradeSprite(CCity& city, int grade);
    // Whether the camera says the city cannot come onto the screen within a moment.
    static bool FarFromScreen(const CCity& city);

    ESCityViewSettings _settings;
    MConfig* _mConfig = nullptr;
    Needs<ICityView> _cityView{*this, LogLevel::Info, "city circles keep their own sprite renderers"};
};

} // namespace wf
