/*
 * On creation, appends an enter and an exit entry to the object's EventTrigger, each of which
 * fires the matching signal.
 */
#include "game/map/components/CHoverable.h"

#include "platform/input/EventTrigger.h"
#include "platform/scene/SceneObject.h"

namespace wf {

void CHoverable::OnComponentCreation() {
    EventTrigger* trigger = Object().GetBehaviour<EventTrigger>();
    // A trigger already on the object is reused, and entries it holds stay ahead of these two.
    if (!trigger) {
        trigger = &Object().AddBehaviour<EventTrigger>();
    }
    // Executors hold the signals weakly: the trigger may outlive this component.
    auto enter = OnMouseEnter.Executor();
    auto exit = OnMouseExit.Executor();
    trigger->Triggers.push_back(
        {PointerEventType::PointerEnter, [enter](const PointerEventData&) { enter(); }});
    trigger->Triggers.push_back({PointerEventType::PointerExit, [exit](const PointerEventData&) { exit(); }});
}

} // namespace wf
