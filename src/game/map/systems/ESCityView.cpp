#include "game/map/systems/ESCityView.h"

#include "framework/core/CorCol.h"
#include "framework/core/Manager.h"
#include "framework/ecs/Entity.h"
#include "game/camera/MCamera.h"
#include "game/config/MConfig.h"
#include "game/config/VisualConfig.h"
#include "game/map/components/CCity.h"
#include "platform/async/FrameRoutine.h"
#include "platform/render/components/ArtLibrary.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <fmt/format.h>
#include <utility>

namespace wf {

namespace {

float Lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// Steps t from 0 to at least 1 over `duration` of frame time, reporting each t, as LerpValue01
// does; the next phase starts in the step after the last report.
template <class Apply> bool Advance(double& t, float duration, Apply&& apply) {
    t += duration > 0.0f ? double(CorCol::StepTime(TimeScaleType::NORMAL)) / duration : 1.0;
    apply(float(t));
    return t < 1.0;
}

struct GradeAnimation {
    CCity* City;
    ESCityView* View;
    AnimationCurve X, Y;
    glm::vec3 StartSize;
    float StartWhiteSize;
    float TargetWhiteSize;
    int Grade;
    std::function<void(int)> ShowSprite;
};

FrameRoutine Animate(GradeAnimation a) {
    Transform& building = *a.City->BuildingTransform;
    const float z = building.LocalScale().z;
    double t = 0.0;
    // Shrink: the building goes to nothing while the circle grows to the grade's size.
    for (bool more = true; more;) {
        more = Advance(t, ESCityView::ShrinkSeconds, [&](float f) {
            building.SetLocalScale(
                {Lerp(a.StartSize.x, 0.0f, a.X.Evaluate(f)), Lerp(a.StartSize.y, 0.0f, a.Y.Evaluate(f)), z});
            if (a.City->WhiteCircleParent) {
                const float s = Lerp(a.StartWhiteSize, a.TargetWhiteSize, a.X.Evaluate(f));
                a.City->WhiteCircleParent->SetLocalScale(glm::vec3(s));
            }
            a.View->UpdateLCView(*a.City);
        });
        co_yield RoutineWait::NextFrame();
    }
    a.ShowSprite(a.Grade);
    // Grow past the full size, the axes on each other's curves so the building wobbles.
    t = 0.0;
    for (bool more = true; more;) {
        more = Advance(t, ESCityView::GrowSeconds, [&](float f) {
            building.SetLocalScale({Lerp(0.0f, ESCityView::Overshoot, a.Y.Evaluate(f)),
                                    Lerp(0.0f, ESCityView::Overshoot, a.X.Evaluate(f)), z});
        });
        co_yield RoutineWait::NextFrame();
    }
    // Settle back to the full size.
    t = 0.0;
    for (bool more = true; more;) {
        more = Advance(t, ESCityView::SettleScaleSeconds, [&](float f) {
            building.SetLocalScale({Lerp(ESCityView::Overshoot, 1.0f, a.X.Evaluate(f)),
                                    Lerp(ESCityView::Overshoot, 1.0f, a.Y.Evaluate(f)), z});
        });
        co_yield RoutineWait::NextFrame();
    }
    building.SetLocalScale(glm::vec3(1.0f));
}

// Shows an atlas region at the width the renderer already has, so every grade stands as wide.
void ApplyFromArtLibrary(SpriteRenderer& sprite, const std::string& region) {
    ArtLibrary* art = ArtLibrary::Current();
    if (!art) {
        return;
    }
    const AtlasRegion* r = art->Atlas().Find(region);
    if (!r || sprite.Size().x <= 0.0f) {
        ArtLibrary::SetSprite(sprite, region, 100.0f); // logs the unknown name
        return;
    }
    sprite.SetRegion(art->AtlasTexture(), *r, float(r->Size.x) / sprite.Size().x);
}

} // namespace

ESCityView::ESCityView(ESCityViewSettings settings) : _settings(std::move(settings)) {
    if (!_settings.ApplySprite) {
        _settings.ApplySprite = ApplyFromArtLibrary;
    }
}

float ESCityView::CircleScale(int grade) {
    // Grade 0 and 1 share the smallest circle; above, each grade widens it by the same step.
    return grade <= 1 ? 1.0f * 0.125f + 0.65f : float(grade) * 0.175f + 0.5f;
}

void ESCityView::DeclareSystem(SystemDeclarations& d) const {
    d.OnEntitiesWithComponents<CCity>();
}

AsyncTask<> ESCityView::OnSystemEnable() {
    co_await Managers::ResolveAllAsync(*this, "buildings keep the sprite they have", _mConfig);
}

void ESCityView::OnEntityRegistered(Entity& entity) {
    CCity* city = entity.EComponent<CCity>();
    if (!city) {
        return;
    }
    ICityView* view = _cityView.Get();
    if (city->WhiteCircleSR) {
        city->WhiteCircleSR->SetEnabled(!(city->DrawViaMeshInstancing && view));
    }
    if (view) {
        CreateLCView(*city);
        UpdateLCView(*city);
        // The city may still be moving into place (an area growing in): the record follows it for
        // a while, then stays put until the grade changes the circle. Far from the screen nothing
        // grows in, and nothing needs following.
        if (!FarFromScreen(*city)) {
            AddToEntityDisposable(entity, StartRoutine(CorCol::LerpValue01(
                                              SettleSeconds, [this, city](float) { UpdateLCView(*city); })));
        }
    }
    AddToEntityDisposable(entity,
                          city->Grade.Subscribe([this, city](const int& g) { BindGradeChange(*city, g); }));
}

void ESCityView::OnEntityUnregistered(Entity& entity) {
    CCity* city = entity.EComponent<CCity>();
    if (!city) {
        return;
    }
    if (ICityView* view = _cityView.Get()) {
        view->DeleteView(*city);
    }
}

bool ESCityView::FarFromScreen(const CCity& city) {
    const MCamera* camera = Managers::Resolve<MCamera>();
    const glm::vec2 p(city.GetTransform().Position());
    return camera && !camera->MayShowSoon(ViewRect{p, p});
}

void ESCityView::CreateLCView(CCity& city) {
    if (ICityView* view = _cityView.Get()) {
        view->CreateView(city);
    }
}

void ESCityView::UpdateLCView(CCity& city) {
    if (ICityView* view = _cityView.Get()) {
        view->UpdateView(city);
    }
}

void ESCityView::ShowGradeSprite(CCity& city, int grade) {
    if (!_mConfig || !city.BuildingRenderer) {
        return;
    }
    const std::string* sprite = _mConfig->Visuals().CitySprite(city.SetColor, city.SpriteSetNum, grade);
    if (!sprite) {
        LogError(fmt::format("City {} has no building sprite for style {} at grade {}", city.UniqueID,
                             city.SpriteSetNum, grade));
        return;
    }
    _settings.ApplySprite(*city.BuildingRenderer, *sprite);
}

void ESCityView::BindGradeChange(CCity& city, int grade) {
    city.UpgradeAnimationDisposable.Clear();
    if (grade <= 1) {
        ShowGradeSprite(city, 1);
        if (city.WhiteCircleParent) {
            city.WhiteCircleParent->SetLocalScale(glm::vec3(CircleScale(1)));
        }
        UpdateLCView(city);
        return;
    }
    if (!city.BuildingTransform) {
        ShowGradeSprite(city, grade);
        return;
    }
    if (FarFromScreen(city)) {
        // Where the animation would end, at once: nobody sees a far city's saved grade arrive.
        ShowGradeSprite(city, grade);
        city.BuildingTransform->SetLocalScale(glm::vec3(1.0f));
        if (city.WhiteCircleParent) {
            city.WhiteCircleParent->SetLocalScale(glm::vec3(CircleScale(grade)));
        }
        UpdateLCView(city);
        return;
    }
    CCity* c = &city;
    GradeAnimation a{c,
                     this,
                     _settings.CitySizeCurveX,
                     _settings.CitySizeCurveY,
                     city.BuildingTransform->LocalScale(),
                     city.WhiteCircleParent ? city.WhiteCircleParent->LocalScale().x : CircleScale(1),
                     CircleScale(grade),
                     grade,
                     [this, c](int g) { ShowGradeSprite(*c, g); }};
    city.UpgradeAnimationDisposable.Add(StartRoutine(Animate(std::move(a))));
}

} // namespace wf
