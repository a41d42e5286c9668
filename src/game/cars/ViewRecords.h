// ViewRecords: the bookkeeping every instanced view shares for the records it keeps on behalf of a
// scene object (a city's circle, a road's quad): renewing a record, deleting it, and the transform
// matrix it is drawn with.
//
// The scene object keeps the handle (CCity::ViewEntity, CRoad::ViewEntity); the world owns the
// record. A stale handle is never followed: the world answers it as dead.
#pragma once

#include "platform/soa/SoaWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace wf {

struct ViewRecords {
    // A new entity with a default Record, named by `handle` from now on; the entity `handle`
    // named before is deleted first, so an object registered again leaves nothing behind.
    template <class Record> static Record& Renew(SoaWorld& world, SoaEntity& handle) {
        Delete(world, handle);
        handle = world.NewEntity();
        return world.Add<Record>(handle);
    }
    // Deletes the entity `handle` names, if it lives, and clears the handle.
    static void Delete(SoaWorld& world, SoaEntity& handle) {
        if (world.IsAlive(handle)) {
            world.DelEntity(handle);
        }
        handle = SoaEntity{};
    }
    // Translation, then rotation, then scale: the matrix of a unit quad placed like a transform.
    static glm::mat4 Tsr(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
};

} // namespace wf
