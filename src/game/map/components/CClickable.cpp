/*
 * Registers the address of OnClicked as the receiver of pointer clicks on creation.
 */
#include "game/map/components/CClickable.h"

#include "game/map/components/InputTarget.h"

namespace wf {

void CClickable::OnComponentCreation() {
    InputTargetOf(_triggerable, Object()).SetTrigger(PointerEventType::PointerClick, &OnClicked);
}

} // namespace wf
