// Turns a drag that starts on a city into three signals, through the city's Triggerable. All
// three reach the city where the drag began, wherever the pointer is now.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "platform/input/PointerEventData.h"
#include "platform/reactive/Signal.h"

namespace wf {

class Triggerable;

class CDraggable final : public EntityComponent<CDraggable> {
public:
    Signal<PointerEventData> OnDragStarted;
    Signal<PointerEventData> OnDragged;
    Signal<PointerEventData> OnDragEnded;

    // The drag source whose begin-drag, drag and end-drag triggers raise the signals. Set it
    // before the component is created; without one the object's own Triggerable is used.
    void SetTriggerable(Triggerable& triggerable) { _triggerable = &triggerable; }
    Triggerable* GetTriggerable() const { return _triggerable; }

protected:
    void OnComponentCreation() override;

private:
    Triggerable* _triggerable = nullptr;
};

} // namespace wf
