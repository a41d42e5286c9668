/*
 * Hands the target the address of one signal for each drag phase (begin, move, end) when the
 * component is created.
 */
#include "game/map/components/CDraggable.h"

#include "game/map/components/InputTarget.h"

namespace wf {

void CDraggable::OnComponentCreation() {
    Triggerable& target = InputTargetOf(_triggerable, Object());
    target.SetTrigger(PointerEventType::BeginDrag, &OnDragStarted);
    target.SetTrigger(PointerEventType::Drag, &OnDragged);
    target.SetTrigger(PointerEventType::EndDrag, &OnDragEnded);
}

} // namespace wf
