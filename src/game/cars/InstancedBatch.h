// InstancedBatch: one material drawn as many quads, refilled every frame by an instanced view.
//
// Drawing goes through the engine's own path: the batch makes a child object under the given
// parent (the car world's manager object) with an InstancedMeshRenderer on it, and writes the
// frame's matrices straight into that renderer's array, which the renderer splits into calls of at
// most MaxInstancesPerCall. So any number of instances is drawn; the array keeps its size from
// frame to frame and grows only when a frame holds more instances than any before it.
//
// The scene owns the child object and the renderer; the batch observes them (WeakRef) and destroys
// the object when it is destroyed itself.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/render/components/InstancedMeshRenderer.h"
#include "platform/scene/LifeFlag.h"

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <string>
#include <string_view>

namespace wf {

class SceneObject;

class InstancedBatch {
public:
    InstancedBatch() = default;
    InstancedBatch(const InstancedBatch&) = delete;
    InstancedBatch& operator=(const InstancedBatch&) = delete;
    InstancedBatch(InstancedBatch&&) = default;
    InstancedBatch& operator=(InstancedBatch&&) = default;
    ~InstancedBatch();

    // The material of the named atlas sprite, tinted by `color`: the installed art library's atlas
    // texture and the sprite's region. Without an art library (headless tests) a plain quad; an
    // unknown name is logged and also gives a plain quad, so the map still shows where things are.
    static Material AtlasMaterial(std::string_view sprite, const glm::vec4& color);

    // Makes the child object `name` under `parent` with the renderer of `material`, sorted at
    // depth z, with room for `capacity` instances. A batch made before is destroyed first.
    void Create(SceneObject& parent, std::string name, const Material& material, float z,
                std::size_t capacity);
    // Starts this frame's instances: nothing is drawn until Add. Add only between Clear and the end
    // of the same pass.
    void Clear();
    // One more instance this frame.
    void Add(const glm::mat4& matrix) {
        if (glm::mat4* slot = Append()) {
            *slot = matrix;
        }
    }
    // One more instance this frame, to be written in place through the returned slot (null outside a
    // pass). Inline and in place: the car view writes one per visible car every frame, and a matrix
    // built aside and copied in was a large share of that frame.
    glm::mat4* Append() {
        if (_filling && _filling->Count < _filling->Matrices.size()) {
            return &_filling->Matrices[_filling->Count++];
        }
        return Grow();
    }
    // Where a pass writes its instances in place through plain pointers, from the next instance to
    // the end of the array: a walk that fills several batches keeps one writer each, and its inner
    // loop then reads no batch state. Take it after Clear (empty outside a pass) and hand it back
    // with Finish; Add and Append wait until then.
    struct Writer {
        glm::mat4* Next = nullptr;
        glm::mat4* End = nullptr;
    };
    Writer Write();
    // The slot of one more instance through `writer`, growing the array on a new maximum (null
    // outside a pass).
    glm::mat4* Append(Writer& writer) { return writer.Next != writer.End ? writer.Next++ : Grow(writer); }
    // Counts what `writer` wrote. Throws std::invalid_argument ("writer") for a writer that does not
    // point into this batch's array (another batch's, or one taken before the array moved).
    void Finish(const Writer& writer);

    // Instances added since Clear.
    std::size_t Count() const;
    // Room for instances before the array must grow.
    std::size_t Capacity() const;
    // The renderer the instances are drawn by, or null when its object is gone (benchmarks submit
    // it on their own renderer).
    InstancedMeshRenderer* MeshRenderer() const { return _renderer.Get(); }
    // Destroys the child object (at the end of the frame) if it is still there.
    void Destroy();

private:
    // Append past the array's end (a new maximum: the only time it grows); null outside a pass.
    glm::mat4* Grow();
    glm::mat4* Grow(Writer& writer);

    WeakRef<SceneObject> _object;
    WeakRef<InstancedMeshRenderer> _renderer;
    InstancedMeshRenderer* _filling = nullptr; // between Clear and the end of the pass
};

} // namespace wf
