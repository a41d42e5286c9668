/*
 * Poses one income label for a given progress; it keeps no state, so the caller advances the time
 * and retires the label.
 */
#include "game/cars/LCIncomeText.h"

#include "platform/math/AnimationCurve.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace wf {

void LCIncomeText::Show(float t, const AnimationCurve& sizeCurve, const AnimationCurve& alphaCurve) const {
    SceneObject* label = TextT.Get();
    if (!label) {
        return;
    }
    Transform& transform = label->GetTransform();
    // A late frame with t = 1.04 still lands exactly on FinishPos.
    transform.SetPosition(StartPos + (FinishPos - StartPos) * std::clamp(t, 0.0f, 1.0f));
    transform.SetLocalScale(glm::vec3(sizeCurve.Evaluate(t)));
    const float alpha = alphaCurve.Evaluate(t);
    if (SpriteRenderer* sprite = SR.Get()) {
        // StartColor's own alpha is dropped; the curve's value replaces it outright.
        sprite->Color = glm::vec4(glm::vec3(StartColor), alpha);
    }
    if (TextRenderer* amount = Amount.Get()) {
        // Only alpha changes, so the text keeps its own colour.
        amount->Color.a = alpha;
    }
}

} // namespace wf
