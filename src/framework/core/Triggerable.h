// Manages the pointer-event trigger entries of its scene object: add, replace, remove, reset.
// An object with a Triggerable always has an EventTrigger (added on demand).
#pragma once

#include "platform/input/EventTrigger.h"
#include "platform/reactive/Signal.h"
#include "platform/scene/Behaviour.h"

namespace wf {

class Triggerable : public Behaviour {
public:
    using Callback = std::function<void(const PointerEventData&)>;

    // The trigger component of this object (looked up, or added, on first use).
    EventTrigger& Trigger();

    // Appends an entry; entries of one type accumulate. An empty callback does nothing.
    void SetTrigger(PointerEventType type, Callback callback);
    void SetTrigger(PointerEventType type, const Signal<PointerEventData>* signal);
    // Removes every entry of the type, then sets this one.
    void ReplaceTrigger(PointerEventType type, Callback callback);
    void ReplaceTrigger(PointerEventType type, const Signal<PointerEventData>* signal);
    void RemoveTrigger(PointerEventType type);
    void ResetTriggers();

protected:
    void OnDestroyed() override { ResetTriggers(); }

private:
    WeakRef<EventTrigger> _trigger;
};

} // namespace wf
