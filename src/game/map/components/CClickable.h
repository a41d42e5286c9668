// Turns a tap on a city into the OnClicked signal, through the city's Triggerable.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "game/map/components/InputTarget.h"
#include "platform/input/PointerEventData.h"
#include "platform/reactive/Signal.h"

namespace wf {

class CClickable final : public EntityComponent<CClickable>, public InputTarget {
public:
    // Raised with the pointer event of each tap.
    Signal<PointerEventData> OnClicked;

protected:
    void OnComponentCreation() override {
        ResolveTriggerable(Object()).SetTrigger(PointerEventType::PointerClick, &OnClicked);
    }
};

} // namespace wf
