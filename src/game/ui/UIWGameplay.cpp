#include "game/ui/UIWGameplay.h"

#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace wf {

const ObjectTemplate& UIWGameplay::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        RectTransform::Of(root).Stretch();
        root.AddBehaviour<Canvas>();
        root.AddBehaviour<GraphicRaycaster>();
        root.AddBehaviour<CanvasGroup>();
        root.AddBehaviour<UIWGameplay>();
    });
}

} // namespace wf
