// Turns a tap on a city into the OnClicked signal, through the city's Triggerable.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "platform/input/PointerEventData.h"
#include "platform/reactive/Signal.h"

namespace wf {

class Triggerable;

class CClickable final : public EntityComponent<CClickable> {
public:
    // Raised with the pointer event of each tap.
    Signal<PointerEventData> OnClicked;

    // The tap target whose click trigger raises OnClicked. Set it before the component is created;
    // without one the Triggerable of the component's own object is used (added if missing).
    void SetTriggerable(Triggerable& triggerable) { _triggerable = &triggerable; }
    Triggerable* GetTriggerable() const { return _triggerable; }

protected:
    void OnComponentCreation() override;

private:
    Triggerable* _triggerable = nullptr;
};

} // namespace wf
