// One mesh kept on a RenderDevice between frames, owned by whoever draws it (a polygon's fill or
// outline). Made on first upload, refilled in place afterwards, freed with its owner, unless the
// device went first, in which case there is nothing left to free.
#pragma once

#include "platform/render/RenderDevice.h"

#include <memory>
#include <span>

namespace wf {

class RetainedMesh {
public:
    RetainedMesh() = default;
    ~RetainedMesh() { Release(); }
    RetainedMesh(const RetainedMesh&) = delete;
    RetainedMesh& operator=(const RetainedMesh&) = delete;

    // Puts the geometry on device: a new mesh the first time or when the device changed, the same
    // mesh refilled otherwise. Throws std::invalid_argument when an index is out of range.
    void Upload(RenderDevice& device, std::span<const Vertex> vertices,
                std::span<const std::uint32_t> indices);
    // Whether the mesh lives on device (false before the first upload or after the device went).
    bool IsOn(const RenderDevice& device) const { return _device == &device && _life && _life->alive; }
    MeshId Id() const { return _mesh; }
    // Frees the mesh now, if its device still lives.
    void Release();

private:
    RenderDevice* _device = nullptr;
    std::shared_ptr<LifeFlag> _life;
    MeshId _mesh = 0;
};

} // namespace wf
