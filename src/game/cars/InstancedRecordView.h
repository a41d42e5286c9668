// InstancedRecordView: what the city and road views share. Each keeps one view record type in the
// car world on behalf of scene objects, reached by them through an interface it provides while it
// runs (ICityView, IRoadView), and each frame draws the records it accepts in one instanced batch
// once MCamera is there (before that it draws nothing).
//
// Owns the batch (and through it a child object of the car world's manager object) and the
// provision; observes the world and MCamera.
#pragma once

#include "framework/core/Manager.h"
#include "game/camera/MCamera.h"
#include "game/cars/InstancedBatch.h"
#include "game/cars/MSimWorld.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/soa/ISoaSystem.h"
#include "platform/soa/SoaSystemGroup.h"
#include "platform/soa/SoaWorld.h"

#include <cstddef>
#include <optional>
#include <string>

namespace wf {

// Record: a view record with a TSRMatrix; Provided: the interface the scene objects reach it by.
template <class Record, class Provided> class InstancedRecordView : public ISoaSystem, public Provided {
public:
    void Destroy(SoaSystemGroup& /*systems*/) override {
        _provision.Clear();
        _batch.Destroy();
        _records.reset();
        _world = nullptr;
    }

    // What was drawn this frame.
    const InstancedBatch& Batch() const { return _batch; }

protected:
    // Takes the world, makes the batch `name` of `material` at depth z with room for `capacity`,
    // and starts providing the interface.
    void Start(SoaSystemGroup& systems, std::string name, const Material& material, float z,
               std::size_t capacity) {
        _world = &systems.World();
        _records.emplace(*_world);
        _batch.Create(systems.Shared<MSimWorld>().Object(), std::move(name), material, z, capacity);
        _provision.Add(Managers::Provide<Provided>(*this));
    }

    // Refills the batch with the matrix of every record for which drawn(record, cullingBounds)
    // holds; nothing before MCamera is there.
    template <class Drawn> void Refill(Drawn&& drawn) {
        if (!_mCamera && !(_mCamera = Managers::Resolve<MCamera>())) {
            return;
        }
        const ViewRect& bounds = _mCamera->CullingBounds();
        _batch.Clear();
        _records->Each([&](Record& record) {
            if (drawn(record, bounds)) {
                _batch.Add(record.TSRMatrix);
            }
        });
    }

    // The world while the view runs; null before Init and after Destroy.
    SoaWorld* _world = nullptr;

private:
    std::optional<SoaFilter<SoaInclude<Record>>> _records;
    InstancedBatch _batch;
    MCamera* _mCamera = nullptr;
    SubscriptionBag _provision;
};

} // namespace wf
