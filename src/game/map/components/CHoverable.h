// Turns the pointer entering or leaving a city's collider into two signals, also while a drag
// that began on another city passes over it. The event system calls the two handlers directly.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "platform/input/PointerHandlers.h"
#include "platform/reactive/Signal.h"

namespace wf {

class CHoverable final : public EntityComponent<CHoverable>,
                         public IPointerEnterHandler,
                         public IPointerExitHandler {
public:
    Signal<> OnMouseEnter;
    Signal<> OnMouseExit;

    void OnPointerEnter(const PointerEventData&) override { OnMouseEnter.Execute(); }
    void OnPointerExit(const PointerEventData&) override { OnMouseExit.Execute(); }
};

} // namespace wf
