// The tap target an input component raises its signals from (`_triggerable`): the one a
// designer assigned, or the Triggerable of the component's own object, added when missing, since
// a city is its own target.
#pragma once

#include "framework/core/Triggerable.h"
#include "platform/scene/SceneObject.h"

namespace wf {

class InputTarget {
public:
    // Set it before the component is created; later it changes nothing.
    void SetTriggerable(Triggerable& triggerable) { _triggerable = &triggerable; }
    Triggerable* GetTriggerable() const { return _triggerable; }

protected:
    // The assigned target, or the object's own.
    Triggerable& ResolveTriggerable(SceneObject& object) {
        if (!_triggerable) {
            _triggerable = object.GetBehaviour<Triggerable>();
            if (!_triggerable) {
                _triggerable = &object.AddBehaviour<Triggerable>();
            }
        }
        return *_triggerable;
    }

    Triggerable* _triggerable = nullptr;
};

} // namespace wf
