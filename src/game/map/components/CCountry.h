// A country of the continent: its key price, its unlock badge, the colours its open areas take,
// its live state and its areas.
//
// The badge objects, labels and tap targets are children of the country's object and observed
// here; the whole map hierarchy is built and destroyed together, so the pointers stay valid for
// the component's life. The country unlocking system owns the behaviour; this only holds data.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "game/map/components/CountryState.h"
#include "platform/math/Color.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/SubscriptionBag.h"

#include <vector>

namespace wf {

class CArea;
class SceneObject;
class TextRenderer;
class Triggerable;

class CCountry final : public EntityComponent<CCountry> {
public:
    int UniqueID = -1;  // index into CountriesData
    int UnlockCost = 0; // price in keys

    SceneObject* UnlockGO = nullptr;                            // badge group while the country can be bought
    SceneObject* UnlockButtonEnoughMoneyVariantGO = nullptr;    // buy button look with enough keys
    SceneObject* UnlockButtonNotEnoughMoneyVariantGO = nullptr; // buy button look with too few keys
    TextRenderer* EnoughCostLabel = nullptr;                    // price text of the affordable look
    TextRenderer* NotEnoughCostLabel = nullptr;                 // price text of the unaffordable look
    SceneObject* UnlockForFreeGO = nullptr;                     // badge group while it opens for free
    Triggerable* UnlockButton = nullptr;                        // tap target of the buy button
    Triggerable* UnlockForFreeButton = nullptr;                 // tap target of the free opening

    Color UnlockedStateColor{1.0f};       // fill of the country's open areas
    Color UnlockedStateBorderColor{1.0f}; // outline of the country's open areas

    ObservableValue<CountryState> State{CountryState::Locked};
    std::vector<CArea*> ChildAreas;
    // Executing it re-evaluates the country.
    Signal<> UpdateState;
    // Subscriptions that live while the current state lasts.
    SubscriptionBag StateDisposable;

protected:
    // A switched-off country keeps nothing of the state it showed.
    void OnComponentDisable() override { StateDisposable.Clear(); }
};

} // namespace wf
