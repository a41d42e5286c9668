// Turns a drag that starts on a city into three signals, through the city's Triggerable. All
// three reach the city where the drag began, wherever the pointer is now.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "game/map/components/InputTarget.h"
#include "platform/input/PointerEventData.h"
#include "platform/reactive/Signal.h"

namespace wf {

class CDraggable final : public EntityComponent<CDraggable>, public InputTarget {
public:
    Signal<PointerEventData> OnDragStarted;
    Signal<PointerEventData> OnDragged;
    Signal<PointerEventData> OnDragEnded;

protected:
    void OnComponentCreation() override {
        Triggerable& target = ResolveTriggerable(Object());
        target.SetTrigger(PointerEventType::BeginDrag, &OnDragStarted);
        target.SetTrigger(PointerEventType::Drag, &OnDragged);
        target.SetTrigger(PointerEventType::EndDrag, &OnDragEnded);
    }
};

} // namespace wf
