// ViewRecords: the bookkeeping every instanced view shares for the records it keeps on behalf of a
// scene object (a city's circle, a road's quad): renewing a record, deleting it, and the transform
// matrix it is drawn with.
//
// The scene object keeps the handle (CCity::ViewEntity, CRoad::ViewEntity); the world owns the
// record. A stale handle is never followed: the world answers it as dead.
#pragma once

#include "platform/soa/SoaWorld.h"

#include <cstring>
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
    static glm::mat4 Tsr(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
        glm::mat4 m;
        WriteTsr(m, position, rotation, scale);
        return m;
    }
    // Tsr written into `out`, one 16-byte column at a time: the car view fills one per visible car
    // each frame straight into its batch. The composed form (two general 4 x 4 products and a copy
    // of a matrix assembled on the stack) was most of that frame, and sixteen single-float stores
    // into lines not yet in cache stalled it on the store queue.
    static void WriteTsr(glm::mat4& out, const glm::vec3& position, const glm::quat& q,
                         const glm::vec3& scale) {
        using Column = float __attribute__((vector_size(16)));
        static_assert(sizeof(glm::mat4) == 4 * sizeof(Column), "a matrix is four packed columns");
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        const Column columns[4] = {
            Column{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f} * scale.x,
            Column{2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f} * scale.y,
            Column{2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f} * scale.z,
            Column{position.x, position.y, position.z, 1.0f},
        };
        std::memcpy(&out, columns, sizeof(columns));
    }
};

} // namespace wf
