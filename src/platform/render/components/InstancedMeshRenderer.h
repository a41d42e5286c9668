// Draws one mesh with one material many times, one transform matrix per instance: cars, city
// circles and road segments. The game refills Matrices in place each frame and sets Count; the
// renderer splits the batch into calls of at most MaxInstancesPerCall.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/render/components/RendererBehaviour.h"

#include <glm/mat4x4.hpp>
#include <vector>

namespace wf {

class InstancedMeshRenderer : public RendererBehaviour {
public:
    MeshId Mesh = 0; // 0: the renderer's unit quad
    Material Mat;
    // Depth the whole batch sorts at (the instances' own z does not reorder them).
    float Z = 0.0f;
    // Instance transforms; only the first Count are drawn.
    std::vector<glm::mat4> Matrices;
    std::size_t Count = 0;

    void Submit(RenderContext& context) override;
};

} // namespace wf
