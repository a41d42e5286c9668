// The tap target an input component raises its signals from: the one a designer assigned, or the
// Triggerable of the component's own object (added when missing), since a city is its own target.
#pragma once

#include "framework/core/Triggerable.h"
#include "platform/scene/SceneObject.h"

namespace wf {

inline Triggerable& InputTargetOf(Triggerable*& assigned, SceneObject& object) {
    if (!assigned) {
        assigned = object.GetBehaviour<Triggerable>();
        if (!assigned) {
            assigned = &object.AddBehaviour<Triggerable>();
        }
    }
    return *assigned;
}

} // namespace wf
