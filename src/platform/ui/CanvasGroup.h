// Opacity and input switches for a UI subtree. Groups multiply down the tree: a graphic's alpha
// is its colour's alpha times every enclosing group's Alpha; it can be hit only if every
// enclosing group blocks raycasts, and a button is interactable only if every group is. A group
// with IgnoreParentGroups starts the product again. A disabled group has no effect.
#pragma once

#include "platform/scene/Behaviour.h"

namespace wf {

class CanvasGroup : public Behaviour {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    // Products over the groups at and above the object (alpha, interactable, blocks raycasts).
    struct Effect {
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    static Effect EffectAt(const SceneObject& object);
};

} // namespace wf
