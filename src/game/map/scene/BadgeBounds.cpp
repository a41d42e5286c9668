#include "game/map/scene/BadgeBounds.h"

#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCountry.h"
#include "game/map/scene/ContinentBuilder.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace wf {

std::vector<ViewRect> BadgeBounds::Shown() {
    // The widest look a badge has (a price), at its full size: a badge still growing in, or about
    // to change its look, is kept whole too.
    const ContinentStyle style;
    const glm::vec2 half(style.PriceButtonWidth * 0.5f, style.ButtonHeight * 0.5f);
    std::vector<ViewRect> out;
    auto add = [&out, half](const SceneObject& badge) {
        if (badge.ActiveInHierarchy()) {
            const glm::vec2 at(badge.GetTransform().Position());
            out.push_back({at - half, at + half});
        }
    };
    for (const CArea* area : CArea::GetAllComponents()) {
        if (area->AreaUnlock && area->State.Value() != AreaState::Unlocked) {
            add(area->AreaUnlock->Object());
        }
    }
    for (const CCountry* country : CCountry::GetAllComponents()) {
        if (country->UnlockGO && country->UnlockGO->GetTransform().Parent() &&
            country->State.Value() != CountryState::Unlocked) {
            add(country->UnlockGO->GetTransform().Parent()->Object());
        }
    }
    return out;
}

} // namespace wf
