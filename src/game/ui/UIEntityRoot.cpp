/*
 * Stretches the root's rectangle, then adds the canvas, raycaster and group in that order, without
 * checking whether root already has them.
 */
#include "game/ui/UIEntityRoot.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace wf {

void UIEntityRoot::AddTo(SceneObject& root) {
    RectTransform::Of(root).Stretch();
    root.AddBehaviour<Canvas>();
    root.AddBehaviour<GraphicRaycaster>();
    root.AddBehaviour<CanvasGroup>();
}

} // namespace wf
