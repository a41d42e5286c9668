/*
 * Draws each area to match its state: fill and outline colours, outline depth, the badge with its
 * price, and the cities and decorations inside. Every distinct state change runs through
 * ApplyState, which ends what the previous state left running and hands over to the one setter for
 * the new state. Blends, badge growth and price bindings live in the area's StateDisposable, so
 * they end with the state. The grow-in of cities and decorations does not: it is tracked per
 * transform in _growing and carries on through later state changes.
 */
#include "game/map/systems/ESAreaView.h"

#include "framework/core/CorCol.h"
#include "framework/core/Manager.h"
#include "framework/ecs/Entity.h"
#include "game/camera/MCamera.h"
#include "game/config/MConfig.h"
#include "game/config/VisualConfig.h"
#include "game/data/MMeta.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CCountry.h"
#include "game/map/components/MapDepth.h"
#include "platform/async/FrameRoutine.h"
#include "platform/reactive/Observable.h"
#include "platform/render/components/PolygonRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace wf {

namespace {

// Two eased halves: phase 0 then phase 1, each over `half` seconds, reporting (phase, eased f).
FrameRoutine TwoPhases(float half, AnimationCurve curve, std::function<void(int, float)> apply) {
    for (int phase = 0; phase < 2; ++phase) {
        double t = 0.0;
        while (t < 1.0) {
            // A half of zero or less completes the phase in one step, so the end colours are still
            // reported. Otherwise the last step may overshoot: with a half of 0.1 and steps of
            // 0.04, t goes 0.4, 0.8, 1.2, and the clamp below reports the last as 1.
            t += half > 0.0f ? double(CorCol::StepTime(TimeScaleType::NORMAL)) / half : 1.0;
            apply(phase, curve.Evaluate(float(std::min(t, 1.0))));
            co_yield RoutineWait::NextFrame();
        }
    }
}

// One handle that two owners can end: whichever ends first ends it for both.
std::pair<Subscription, Subscription> Shared(Subscription s) {
    // Both handles keep the same Subscription alive, and the later one to end disposes it a second
    // time, so Dispose has to tolerate being repeated.
    auto shared = std::make_shared<Subscription>(std::move(s));
    return {Subscription([shared] { shared->Dispose(); }), Subscription([shared] { shared->Dispose(); })};
}

const VisualConfig& Visuals(const MConfig* config) {
    // Static because a reference is returned: it has to outlive the call when there is no config.
    static const VisualConfig fallback;
    return config ? config->Visuals() : fallback;
}

} // namespace

AnimationCurve ESAreaViewSettings::DefaultIconsCurve() {
    // The icon passes its full size, reaching 1.15 at 0.55 of the time, and then settles at
    // exactly 1.
    return AnimationCurve({{0.0f, 0.0f, 0.0f, 4.0f}, {0.55f, 1.15f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

ESAreaView::ESAreaView(ESAreaViewSettings settings) : _settings(std::move(settings)) {}

void ESAreaView::DeclareSystem(SystemDeclarations& d) const {
    d.OnEntitiesWithComponents<CArea>();
}

AsyncTask<> ESAreaView::OnSystemEnable() {
    // The rest of the class copes with either pointer being null: colours then come from the
    // fallback in Visuals, and BindPrice leaves the two button looks as they are.
    co_await Managers::ResolveAllAsync(*this, "areas are drawn in plain white", _mConfig);
    co_await Managers::ResolveAllAsync(*this, "buy buttons do not follow the money", _mMeta);
}

void ESAreaView::OnSystemDisable() {
    // The routines stop with the system; what was growing is left at its full size.
    for (auto& [transform, growth] : _growing) {
        // The key of a growth that is no longer alive points at a destroyed transform and must not
        // be dereferenced.
        if (growth.Alive()) {
            transform->SetLocalScale(growth.Target);
        }
    }
    _growing.clear();
}

void ESAreaView::OnEntityRegistered(Entity& entity) {
    CArea* area = entity.EComponent<CArea>();
    if (!area) {
        return;
    }
    Entity* e = &entity;
    // The state is set again on every grant notification, often to the same value. Without
    // DistinctUntilChanged each of those would restart the grow-in of an open area and the badge
    // icon of a closed one.
    AddToEntityDisposable(
        entity, ToObservable(area->State).DistinctUntilChanged().Subscribe([this, e](const AreaState& state) {
            ApplyState(*e, state);
        }));
}

void ESAreaView::ApplyState(Entity& entity, AreaState state) {
    CArea* area = entity.EComponent<CArea>();
    if (!area) {
        return;
    }
    // Has to come before the new state binds anything: an old blend left running would write its
    // colours over the new ones, and an old price binding would go on switching the buttons.
    area->StateDisposable.Clear();
    switch (state) {
    case AreaState::Hidden:
        SetStateHidden(entity);
        return;
    case AreaState::Unlocked:
        SetStateUnlocked(entity);
        return;
    case AreaState::Locked:
        SetStateLocked(entity);
        return;
    case AreaState::CanUnlockForMoney:
        SetStateCanUnlockForMoney(entity);
        return;
    case AreaState::CanUnlockForFree:
        SetStateCanUnlockForFree(entity);
        return;
    }
    // Each case above returns, so only a value outside the enumeration gets here.
    throw std::out_of_range("state");
}

void ESAreaView::SetStateHidden(Entity& entity) {
    CArea& area = *entity.EComponent<CArea>();
    const VisualConfig& visuals = Visuals(_mConfig);
    // Set at once, without a blend. The next state's blend starts from these colours, as it reads
    // them back from the sprites.
    ColorAreaSprites(area, visuals.ClosedCountryAreasColor, visuals.ClosedCountryAreasOutlineColor);
    SetOutlineZPos(area, MapDepth::ClosedOutline);
    ShowContents(area, false);
    if (area.AreaUnlock) {
        area.AreaUnlock->Object().SetActive(false);
    }
}

void ESAreaView::SetStateUnlocked(Entity& entity) {
    CArea& area = *entity.EComponent<CArea>();
    const Color fill = area.ParentCountry ? area.ParentCountry->UnlockedStateColor : Colors::White;
    const Color outline = area.ParentCountry ? area.ParentCountry->UnlockedStateBorderColor : Colors::White;
    BindAreaSpritesColorChange(entity, fill, outline, _settings.LerpDuration);
    SetOutlineZPos(area, MapDepth::OpenOutline);
    ShowContents(area, true);
    if (area.AreaUnlock) {
        area.AreaUnlock->Object().SetActive(false);
    }
}

void ESAreaView::SetStateLocked(Entity& entity) {
    CArea& area = *entity.EComponent<CArea>();
    // The scale of 1 only fills the argument: without a badge SetStateClosed returns before using
    // it.
    SetStateClosed(entity, area.AreaUnlock ? area.AreaUnlock->LockedGO : nullptr,
                   area.AreaUnlock ? area.AreaUnlock->LockedDefaultScale : glm::vec3(1.0f));
}

void ESAreaView::SetStateCanUnlockForMoney(Entity& entity) {
    CArea& area = *entity.EComponent<CArea>();
    SetStateClosed(entity, area.AreaUnlock ? area.AreaUnlock->UnlockForMoneyGO : nullptr,
                   area.AreaUnlock ? area.AreaUnlock->UnlockForMoneyDefaultScale : glm::vec3(1.0f));
    BindPrice(entity, area);
}

void ESAreaView::SetStateCanUnlockForFree(Entity& entity) {
    CArea& area = *entity.EComponent<CArea>();
    SetStateClosed(entity, area.AreaUnlock ? area.AreaUnlock->UnlockForFreeGO : nullptr,
                   area.AreaUnlock ? area.AreaUnlock->UnlockForFreeDefaultScale : glm::vec3(1.0f));
}

// Shared by the three closed states, which differ only in the badge object shown. A null look
// switches off all three objects and starts no growth.
void ESAreaView::SetStateClosed(Entity& entity, SceneObject* look, const glm::vec3& lookScale) {
    CArea& area = *entity.EComponent<CArea>();
    const VisualConfig& visuals = Visuals(_mConfig);
    BindAreaSpritesColorChange(entity, visuals.StateLockedColor, visuals.StateLockedOutlineColor,
                               _settings.LerpDuration);
    SetOutlineZPos(area, MapDepth::ClosedOutline);
    ShowContents(area, false);
    CAreaUnlock* badge = area.AreaUnlock;
    if (!badge) {
        return;
    }
    badge->Object().SetActive(true);
    for (SceneObject* other : {badge->LockedGO, badge->UnlockForMoneyGO, badge->UnlockForFreeGO}) {
        if (other) {
            other->SetActive(other == look);
        }
    }
    if (!look) {
        return;
    }
    Transform* t = &look->GetTransform();
    const AnimationCurve& curve = _settings.IconsUpsizeCurve;
    // Scales from the badge's stored default, not from the current scale, so a growth cut short by
    // a state change does not shrink the next one. With a default of 2, the icon peaks at 2.3 and
    // ends at 2.
    area.StateDisposable.Add(
        StartRoutine(CorCol::LerpValue01(_settings.IconsUpsizeDuration, [t, lookScale, curve](float v) {
            t->SetLocalScale(lookScale * curve.Evaluate(v));
        })));
}

void ESAreaView::BindPrice(Entity& entity, CArea& area) {
    CAreaUnlock* badge = area.AreaUnlock;
    if (!badge) {
        return;
    }
    // Ended by whichever comes first, a change of state or the end of the entity's registration;
    // the callback holds a bare badge pointer, so it must not outlast either.
    auto [labelsState, labelsEntity] = Shared(area.UnlockCost.Subscribe([badge](const double& cost) {
        const std::string text = UtilityCalculations::FormatDoubleShort(cost);
        for (TextRenderer* label : {badge->EnoughCostLabel, badge->NotEnoughCostLabel}) {
            if (label) {
                label->SetText(text);
            }
        }
    }));
    area.StateDisposable.Add(std::move(labelsState));
    AddToEntityDisposable(entity, std::move(labelsEntity));
    if (!_mMeta) {
        return;
    }
    // The look follows money and price together: a price that rises past the money (another area
    // was bought) turns the button grey as surely as money running short.
    auto affordable = CombineLatest(ToObservable(_mMeta->CCMoneyRx), ToObservable(area.UnlockCost))
                          .Select([](const std::pair<double, double>& mc) { return mc.first >= mc.second; })
                          .DistinctUntilChanged();
    // Equal counts as enough, matching UnlockForMoney, which refuses only when money is below the
    // cost. With 500 money and a price of 500 the buy look shows; a price rising to 600 switches
    // it, while a rise from 600 to 700 changes nothing.
    auto [lookState, lookEntity] = Shared(affordable.Subscribe([badge](const bool& enough) {
        if (badge->EnoughButtonObject) {
            badge->EnoughButtonObject->SetActive(enough);
        }
        if (badge->NotEnoughButtonObject) {
            badge->NotEnoughButtonObject->SetActive(!enough);
        }
    }));
    area.StateDisposable.Add(std::move(lookState));
    AddToEntityDisposable(entity, std::move(lookEntity));
}

void ESAreaView::ColorAreaSprites(CArea& area, const Color& fill, const Color& outline) {
    // Neither list may hold a null entry; unlike the cities and decorations, these are used
    // unchecked.
    for (PolygonRenderer* r : area.AreaSprites) {
        r->FillColor = fill;
    }
    for (PolygonRenderer* r : area.AreaOutlineSprites) {
        r->OutlineColor = outline;
    }
}

void ESAreaView::SetOutlineZPos(CArea& area, float z) {
    for (PolygonRenderer* r : area.AreaOutlineSprites) {
        Transform& t = r->GetTransform();
        glm::vec3 p = t.Position();
        p.z = z;
        t.SetPosition(p);
    }
}

void ESAreaView::BindAreaSpritesColorChange(Entity& entity, const Color& fill, const Color& outline,
                                            float duration) {
    CArea& area = *entity.EComponent<CArea>();
    // The starting colours are read from the first sprite of each list, so with either list empty
    // there is nothing to blend from and the final colours are set directly.
    if (area.AreaSprites.empty() || area.AreaOutlineSprites.empty()) {
        ColorAreaSprites(area, fill, outline);
        return;
    }
    const Color startFill = area.AreaSprites.front()->FillColor;
    const Color startOutline = area.AreaOutlineSprites.front()->OutlineColor;
    // Moving between closed states, such as Locked to CanUnlockForMoney, keeps the same colours;
    // returning here spares the area a needless outline pulse. A blend cut off halfway does not
    // match, and continues from the colours it had reached.
    if (startFill == fill && startOutline == outline) {
        return;
    }
    Color thick = outline;
    // The outline overshoots its target alpha in the first half and falls back to it in the
    // second, while the fill is finished after the first.
    thick.a += ThickOutlineAlpha;
    CArea* a = &area;
    auto blend = [a, startFill, startOutline, fill, outline, thick](int phase, float f) {
        if (phase == 0) {
            ColorAreaSprites(*a, Colors::Lerp(startFill, fill, f), Colors::Lerp(startOutline, thick, f));
        } else {
            ColorAreaSprites(*a, fill, Colors::Lerp(thick, outline, f));
        }
    };
    auto [inState, inEntity] = Shared(StartRoutine(TwoPhases(duration * 0.5f, _settings.UpsizeCurve, blend)));
    area.StateDisposable.Add(std::move(inState));
    AddToEntityDisposable(entity, std::move(inEntity));
}

void ESAreaView::ShowContents(CArea& area, bool shown) {
    for (CCity* city : area.Cities) {
        if (!city) {
            continue;
        }
        city->Object().SetActive(shown);
        if (shown) {
            GrowIn(city->GetTransform());
        }
    }
    for (SpriteRenderer* decor : area.DecorSprites) {
        if (!decor) {
            continue;
        }
        decor->Object().SetActive(shown);
        if (shown) {
            GrowIn(decor->GetTransform());
        }
    }
}

void ESAreaView::GrowIn(Transform& transform) {
    Transform* t = &transform;
    // Far from the screen the grow-in is not seen: the object stands at its size at once (a large
    // map opening at launch would otherwise run a routine for each of its cities and decorations).
    if (const MCamera* camera = Managers::Resolve<MCamera>()) {
        const glm::vec2 p(t->Position());
        if (!camera->MayShowSoon(ViewRect{p, p})) {
            const auto growing = _growing.find(t);
            if (growing != _growing.end()) {
                if (growing->second.Alive()) {
                    // The running routine is about to lose its entry, so without this the object
                    // would stay at the fraction it had reached.
                    t->SetLocalScale(growing->second.Target);
                }
                _growing.erase(growing); // its routine finds no growth of its generation and stops
            }
            return;
        }
    }
    // An object still growing from an earlier start grows to the size that one was heading for,
    // not to the fraction it had reached.
    // A new entry has no life flag yet, and neither does the growth of a destroyed object that lay
    // where this one was made: both start from the current scale.
    Growth& growth = _growing[t];
    // An object of size 2 restarted at 0.6 keeps 2 as its target; reading the scale again would
    // make 0.6 its full size for good.
    if (!growth.Alive()) {
        growth = Growth{t->LocalScale(), 0, t->Object().Life()};
    }
    // One counter serves all transforms, so a restart always outdates the earlier routine: if
    // growth 7 is restarted as 8, routine 7 no longer finds itself current and stops writing.
    const int generation = ++_growthGeneration;
    growth.Generation = generation;
    const glm::vec3 target = growth.Target;
    StartRoutine(CorCol::LerpValue01(
                     _settings.LerpDuration, _settings.UpsizeCurve,
                     [this, t, target, generation](float v) {
                         if (CurrentGrowth(t, generation)) {
                             // The clamp keeps a curve that overshoots from pushing the object
                             // past its target.
                             t->SetLocalScale(target * std::clamp(v, 0.0f, 1.0f));
                         }
                     },
                     [this, t, generation] {
                         // An outdated routine that reaches its end must not remove the entry of
                         // the growth that replaced it.
                         if (CurrentGrowth(t, generation)) {
                             _growing.erase(t);
                         }
                     }))
        .Release(); // runs to its end on the system, whatever the area's state does meanwhile
}

// Returns the growth only if this generation still owns it and its object lives. It may erase the
// entry, so no reference to that entry should be held across the call.
ESAreaView::Growth* ESAreaView::CurrentGrowth(Transform* t, int generation) {
    auto found = _growing.find(t);
    if (found == _growing.end() || found->second.Generation != generation) {
        return nullptr;
    }
    if (!found->second.Alive()) {
        _growing.erase(found); // its object is gone: nothing left to grow
        return nullptr;
    }
    return &found->second;
}

} // namespace wf
