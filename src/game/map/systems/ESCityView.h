// ESCityView: keeps every city's look in step with its grade. The building shows the sprite of the
// grade (grade 0, a city without roads, looks like grade 1), the white circle under it grows with
// the grade, and a city that reaches grade 2 or more squashes its building to nothing, swaps the
// sprite and grows it back with an overshoot.
//
// The circle is drawn either by its own sprite renderer or by the instanced renderer from one
// LCCityView record per city in a struct-of-arrays world. Without such a world the circles stay on
// their own renderers, whatever the cities ask, so the map never loses them.
//
// Owns the view records (one per registered city, deleted when the city leaves); a city's running
// grade animation lives in its UpgradeAnimationDisposable.
#pragma once

#include "framework/ecs/OnEntitySystem.h"
#include "platform/math/AnimationCurve.h"

#include <functional>
#include <string>

namespace wf {

class CCity;
class MConfig;
class SoaWorld;
class SpriteRenderer;

// The designer values of the city view and where its records go.
struct ESCityViewSettings {
    // Time fraction of an animation phase in, blend factor out.
    AnimationCurve CitySizeCurveX = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    AnimationCurve CitySizeCurveY = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The world of the instanced renderer; null when nothing draws circles instanced.
    SoaWorld* ViewWorld = nullptr;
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

    // A new view record for the city (an older one of the city is deleted first); needs a world.
    void CreateLCView(CCity& city);
    // Writes the circle's world position and transform into the city's record, if it has one.
    void UpdateLCView(CCity& city);
    // Stops a running grade animation and shows `grade`: at once up to grade 1, animated above.
    void BindGradeChange(CCity& city, int grade);

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnEntityRegistered(Entity& entity) override;
    void OnEntityUnregistered(Entity& entity) override;

private:
    // The grade's building sprite on the city; a grade the sprite lists lack is logged.
    void ShowGradeSprite(CCity& city, int grade);

    ESCityViewSettings _settings;
    MConfig* _mConfig = nullptr;
};

} // namespace wf
