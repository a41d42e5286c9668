/*
 * Edits the entry list of the EventTrigger on the same scene object. Adding and removing by type
 * go through Trigger(), which finds or creates that component, while replacing is a removal
 * followed by an addition.
 */
#include "framework/core/Triggerable.h"

#include "platform/scene/SceneObject.h"

namespace wf {

EventTrigger& Triggerable::Trigger() {
    if (EventTrigger* t = _trigger.Get()) {
        return *t;
    }
    EventTrigger* t = Object().GetBehaviour<EventTrigger>();
    if (!t) {
        t = &Object().AddBehaviour<EventTrigger>();
    }
    _trigger = WeakRef<EventTrigger>(t);
    return *t;
}

void Triggerable::SetTrigger(PointerEventType type, Callback callback) {
    // Checked before Trigger() is called, so an empty callback adds no component. After
    // ReplaceTrigger the old entries are gone all the same.
    if (!callback) {
        return;
    }
    Trigger().Triggers.push_back({type, std::move(callback)});
}

void Triggerable::SetTrigger(PointerEventType type, const Signal<PointerEventData>* signal) {
    if (!signal) {
        return;
    }
    // The signal belongs to a component that may go before us: raise it only while it exists.
    Trigger().Triggers.push_back({type, signal->Executor()});
}

void Triggerable::ReplaceTrigger(PointerEventType type, Callback callback) {
    RemoveTrigger(type);
    SetTrigger(type, std::move(callback));
}

void Triggerable::ReplaceTrigger(PointerEventType type, const Signal<PointerEventData>* signal) {
    RemoveTrigger(type);
    SetTrigger(type, signal);
}

void Triggerable::RemoveTrigger(PointerEventType type) {
    auto& list = Trigger().Triggers;
    // Walks backwards because erasing shifts only later items: removing index 2 leaves 1 and 0 in
    // place.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].EventId == type) {
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    }
}

void Triggerable::ResetTriggers() {
    // Avoids Trigger(), which would add a component just to clear it, even during destruction.
    if (EventTrigger* t = _trigger.Get()) {
        t->Triggers.clear();
    } else if (EventTrigger* found = Object().GetBehaviour<EventTrigger>()) {
        found->Triggers.clear();
    }
}

} // namespace wf
