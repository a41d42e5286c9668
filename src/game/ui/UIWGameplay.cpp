/*
 * Registers a builder that puts the shared root parts on first and the window behaviour after
 * them.
 */
#include "game/ui/UIWGameplay.h"

#include "game/ui/UIEntityRoot.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace wf {

const ObjectTemplate& UIWGameplay::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        root.AddBehaviour<UIWGameplay>();
    });
}

} // namespace wf
