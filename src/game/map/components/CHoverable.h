// Turns the pointer entering or leaving a city's collider into two signals, also while a drag
// that began on another city passes over it.
//
// The event system hands pointer-enter and pointer-exit to the object's EventTrigger; this
// component puts its two handlers there when it is created, so it needs no Triggerable.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "platform/input/PointerEventData.h"
#include "platform/reactive/Signal.h"

namespace wf {

class CHoverable final : public EntityComponent<CHoverable> {
public:
    Signal<> OnMouseEnter;
    Signal<> OnMouseExit;

    // The platform's pointer events for this object; each raises its signal.
    void OnPointerEnter(const PointerEventData&) { OnMouseEnter.Execute(); }
    void OnPointerExit(const PointerEventData&) { OnMouseExit.Execute(); }

protected:
    void OnComponentCreation() override;
};

} // namespace wf
