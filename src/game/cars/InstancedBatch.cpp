/*
 * Fills an instanced renderer's matrix array in place, pass by pass. Create makes the renderer
 * under a parent object, and Clear opens a pass by caching a plain pointer to it. Matrices then go
 * in one by one, or through a writer whose total reaches the renderer only in Finish. The array's
 * size is the room and Count the part in use; while the cached pointer is null, filling does
 * nothing.
 */
#include "game/cars/InstancedBatch.h"

#include "platform/core/Log.h"
#include "platform/render/components/ArtLibrary.h"
#include "platform/render/components/InstancedMeshRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>
#include <utility>

namespace wf {

InstancedBatch::~InstancedBatch() {
    Destroy();
}

Material InstancedBatch::AtlasMaterial(std::string_view sprite, const glm::vec4& color) {
    Material material;
    material.Color = color;
    const ArtLibrary* art = ArtLibrary::Current();
    if (!art) {
        return material;
    }
    const AtlasRegion* region = art->Atlas().Find(sprite);
    if (!region) {
        Log::Warning(fmt::format("[InstancedBatch]: no sprite \"{}\" in the art atlas: drawn as a plain quad",
                                 sprite));
        return material;
    }
    material.Texture = art->AtlasTexture();
    material.Uv = SpriteRenderer::RegionUv(*region);
    return material;
}

void InstancedBatch::Create(SceneObject& parent, std::string name, const Material& material, float z,
                            std::size_t capacity) {
    Destroy();
    SceneObject& object = parent.CreateChild(std::move(name));
    auto& renderer = object.AddBehaviour<InstancedMeshRenderer>();
    renderer.Mat = material;
    renderer.Z = z;
    // Resized, not reserved: slots are written by index or pointer, so they must already exist.
    renderer.Matrices.resize(capacity, glm::mat4(1.0f));
    renderer.Count = 0;
    _object = WeakRef<SceneObject>(&object);
    _renderer = WeakRef<InstancedMeshRenderer>(&renderer);
}

void InstancedBatch::Clear() {
    // Looked up once per pass; if the renderer is gone this becomes null and later appends return
    // null.
    _filling = _renderer.Get();
    if (_filling) {
        _filling->Count = 0;
    }
}

glm::mat4* InstancedBatch::Grow() {
    if (!_filling) {
        return nullptr;
    }
    // Append comes here with Count equal to the size, and adding one to both keeps them equal.
    ++_filling->Count;
    return &_filling->Matrices.emplace_back(1.0f);
}

InstancedBatch::Writer InstancedBatch::Write() {
    if (!_filling) {
        // Next and End are both null, so Append on this writer falls through to Grow and gets
        // null.
        return {};
    }
    glm::mat4* data = _filling->Matrices.data();
    return {data + _filling->Count, data + _filling->Matrices.size()};
}

glm::mat4* InstancedBatch::Grow(Writer& writer) {
    if (!_filling) {
        return nullptr;
    }
    std::vector<glm::mat4>& matrices = _filling->Matrices;
    // Taken before the resize, which may move the array and leave the writer's pointers dangling.
    // A full array of 100 becomes 200, with slot 100 returned and Next at 101; an empty one starts
    // at 64.
    const std::size_t written = matrices.empty() ? 0 : std::size_t(writer.Next - matrices.data());
    matrices.resize(std::max<std::size_t>(2 * matrices.size(), 64), glm::mat4(1.0f));
    writer = {matrices.data() + written, matrices.data() + matrices.size()};
    return writer.Next++;
}

void InstancedBatch::Finish(const Writer& writer) {
    if (_filling && writer.Next &&
        (writer.Next < _filling->Matrices.data() ||
         writer.Next > _filling->Matrices.data() + _filling->Matrices.size())) {
        throw std::invalid_argument("writer: InstancedBatch::Finish: a writer of another batch or pass");
    }
    if (_filling && writer.Next) {
        _filling->Count = std::size_t(writer.Next - _filling->Matrices.data());
    }
}

std::size_t InstancedBatch::Count() const {
    const InstancedMeshRenderer* renderer = _renderer.Get();
    return renderer ? renderer->Count : 0;
}

std::size_t InstancedBatch::Capacity() const {
    const InstancedMeshRenderer* renderer = _renderer.Get();
    return renderer ? renderer->Matrices.size() : 0;
}

void InstancedBatch::Destroy() {
    _filling = nullptr;
    if (SceneObject* object = _object.Get()) {
        SceneObject::Destroy(*object);
    }
    _object = {};
    _renderer = {};
}

} // namespace wf
