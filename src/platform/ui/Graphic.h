// The base of everything a canvas draws: a colour, a raycast-target flag and a tint that
// selectables' colour transitions set. Drawn in hierarchy order; later graphics cover earlier ones.
//
// A graphic needs a RectTransform on its object (the rectangle it fills); without one it is
// neither drawn nor hit.
#pragma once

#include "platform/render/components/RenderContext.h"
#include "platform/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace wf {

class RectTransform;
struct UiRect;

class Graphic : public Behaviour {
public:
    glm::vec4 Color{1.0f};
    // Whether the event system can hit this graphic.
    bool RaycastTarget = true;
    // Multiplied with Color when drawn (buttons' colour tint; white leaves Color as it is).
    glm::vec4 Tint{1.0f};

    // The object's RectTransform, or null.
    RectTransform* Rect() const;
    // Whether the local point (pivot at the origin) counts as on the graphic.
    virtual bool HitTest(glm::vec2 local) const;
    // The local rectangle the graphic's drawing covers (after Prepare): its rect, unless it draws
    // beyond it. The UI pass skips a graphic whose drawing lies wholly outside its canvas.
    virtual UiRect DrawnRect() const;

    // Gets ready to draw (text lays out here, before the glyph atlases are uploaded).
    virtual void Prepare(RenderContext& /*context*/) {}
    // Adds the graphic to the UI pass, its alpha multiplied by groupAlpha.
    virtual void Submit(RenderContext& context, float groupAlpha) = 0;

protected:
    // Color times Tint, alpha times groupAlpha.
    glm::vec4 DrawColor(float groupAlpha) const;
};

} // namespace wf
