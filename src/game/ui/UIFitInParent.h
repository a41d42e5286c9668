// Shrinks a UI element uniformly until its content fits its parent's rectangle: a row of buttons
// or a card designed for the 1080-unit-wide reference screen fits a narrower canvas (a phone
// narrower than 9 : 16) or a lower one (a phone held sideways). Never grows it past scale 1.
//
// Content is the size, in the element's own units, that must fit (its layout plus the margins it
// keeps from the parent's edges); the element scales about its pivot, so place the pivot where it
// must stay (a bottom row's at the bottom, a centred card's at the middle). It owns the element's
// local scale: nothing else may set it.
#pragma once

#include "platform/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace wf {

class UIFitInParent : public Behaviour {
public:
    explicit UIFitInParent(glm::vec2 content) : _content(content) {}

    // The scale that fits content into a parent of that size (at most 1).
    static float ScaleFor(glm::vec2 content, glm::vec2 parent);
    // Applies the scale for the parent's size now.
    void Fit();

protected:
    void OnEnabled() override;
    void OnLateUpdate() override;

private:
    glm::vec2 _content;
};

} // namespace wf
