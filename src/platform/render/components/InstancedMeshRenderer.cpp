/*
 * Passes the first Count matrices to the renderer as a view, without copying them here.
 */
#include "platform/render/components/InstancedMeshRenderer.h"

#include "platform/render/Renderer.h"

#include <algorithm>
#include <span>

namespace wf {

void InstancedMeshRenderer::Submit(RenderContext& context) {
    // A Count of 10 with 4 matrices draws 4.
    std::size_t n = std::min(Count, Matrices.size());
    if (n == 0)
        return;
    MeshId mesh = Mesh != 0 ? Mesh : context.Render.UnitQuadMesh();
    context.Render.DrawInstanced(mesh, Mat, std::span<const glm::mat4>(Matrices.data(), n), Z, Order);
}

} // namespace wf
