/*
 * Keeps one device mesh in step with its owner's geometry, using the device's shared life flag to
 * tell whether the stored pointer may still be followed.
 */
#include "platform/render/RetainedMesh.h"

namespace wf {

void RetainedMesh::Upload(RenderDevice& device, std::span<const Vertex> vertices,
                          std::span<const std::uint32_t> indices) {
    if (IsOn(device)) {
        device.UpdateMesh(_mesh, vertices, indices);
        return;
    }
    Release();
    _mesh = device.CreateMesh(vertices, indices);
    _device = &device;
    _life = device.Life();
}

void RetainedMesh::Release() {
    // The flag is read before _device, which dangles once the device is gone.
    if (_mesh != 0 && _life && _life->alive)
        _device->DestroyMesh(_mesh);
    _mesh = 0;
    _device = nullptr;
    _life.reset();
}

} // namespace wf
