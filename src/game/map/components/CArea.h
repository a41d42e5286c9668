// An area of the continent: its price tier and price, its live state, what draws it (fill,
// outline, decorations), its cities and neighbours, its unlock badge and the collider that blocks
// roads across it while it is not open.
//
// The fill and the outline are polygon renderers (the outline on an object of its own, so the
// area view can move it in depth without moving the fill). Everything observed here belongs to
// the same map hierarchy and lives as long as the component. The area systems own the behaviour.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "game/map/components/AreaState.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/SubscriptionBag.h"

#include <vector>

namespace wf {

class CAreaUnlock;
class CCity;
class CCountry;
class PolygonCollider2D;
class PolygonRenderer;
class SpriteRenderer;

class CArea final : public EntityComponent<CArea> {
public:
    // Price tier: the number of paid area openings when the area was opened (1 for the start
    // area); copied from the save record on registration; the exponent of road and upgrade prices.
    int UnlockedAtLevel = 0;
    int UniqueID = 0; // index into AreasData
    CCountry* ParentCountry = nullptr;
    // Current money price while the area can be bought.
    ObservableValue<double> UnlockCost{0.0};
    ObservableValue<AreaState> State{AreaState::Hidden};

    std::vector<PolygonRenderer*> AreaSprites;        // fills (FillColor is the area's colour)
    std::vector<PolygonRenderer*> AreaOutlineSprites; // outlines (OutlineColor is the border colour)
    std::vector<SpriteRenderer*> DecorSprites;        // shown or hidden with the area's state
    std::vector<CCity*> Cities;
    std::vector<CArea*> NeighbourAreas; // in designer order: the unlock rule walks them in it
    CAreaUnlock* AreaUnlock = nullptr;
    // Covers the area; enabled while the area is not open, when it blocks road building across it.
    PolygonCollider2D* BlockingCollider = nullptr;

    // Executing it re-evaluates the area.
    Signal<> UpdateState;
    // Subscriptions that live while the current state lasts.
    SubscriptionBag StateDisposable;

protected:
    void OnComponentDisable() override { StateDisposable.Clear(); }
};

} // namespace wf
