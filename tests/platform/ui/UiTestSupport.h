// A headless engine with one scaled root canvas, and helpers to hang UI elements under it.
#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

#include <memory>
#include <string>

namespace wf::test {

struct UiScene {
    explicit UiScene(glm::ivec2 screen = {1080, 1920}) : engine(std::make_unique<HeadlessBackend>(screen)) {}

    // A root canvas with a scaler and a raycaster.
    SceneObject& AddCanvas(const std::string& name, int sortOrder = 0) {
        SceneObject& o = engine.Scenes().ActiveScene().CreateObject(name);
        RectTransform::Of(o);
        o.AddBehaviour<Canvas>().SortOrder = sortOrder;
        o.AddBehaviour<CanvasScaler>();
        o.AddBehaviour<GraphicRaycaster>();
        return o;
    }
    // A child element centred in its parent with the given size.
    static SceneObject& AddElement(SceneObject& parent, const std::string& name, glm::vec2 size,
                                   glm::vec2 position = glm::vec2(0.0f)) {
        SceneObject& o = parent.CreateChild(name);
        RectTransform::Of(o).Place({0.5f, 0.5f}, size, position);
        return o;
    }
    // A child covering its parent.
    static SceneObject& AddStretched(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        RectTransform::Of(o).Stretch();
        return o;
    }

    Engine engine;
};

} // namespace wf::test
