/*
 * Draws the visible cars through one instanced batch per colour, refilled from nothing on each
 * pass. Run finds the camera and the config first, makes the batches on the first frame that has
 * both, then opens a writer per lane, walks the cars and closes the writers. _lanes and _batches
 * share the colour value as index, and each lane points into _batches, so the two are sized
 * together and emptied together.
 */
#include "game/cars/LSCarView.h"

#include "framework/core/Manager.h"
#include "game/camera/MCamera.h"
#include "game/cars/MSimWorld.h"
#include "game/config/MConfig.h"
#include "game/config/VisualConfig.h"
#include "game/map/components/MapDepth.h"
#include "platform/core/Log.h"
#include "platform/soa/SoaSystemGroup.h"

#include <algorithm>
#include <fmt/format.h>

namespace wf {

LSCarView::LSCarView(LSCarViewSettings settings) : _settings(std::move(settings)) {
    // One sample more than SizeSamples, so both ends of the trip have their own: with 256 steps,
    // sample 0 is progress 0, sample 128 is 0.5 and sample 256 is 1.
    for (int i = 0; i <= SizeSamples; ++i) {
        _sizeSamples[std::size_t(i)] = _settings.CarSizeCurve.Evaluate(float(i) / float(SizeSamples));
    }
}

void LSCarView::Init(SoaSystemGroup& systems) {
    _cars.emplace(systems.World());
}

void LSCarView::Destroy(SoaSystemGroup& /*systems*/) {
    // The lanes go first because they point at the batches cleared next.
    _lanes.clear();
    _batches.clear(); // each batch destroys its object
    _cars.reset();
}

const InstancedBatch* LSCarView::Batch(int colorIndex) const {
    if (colorIndex < 0 || std::size_t(colorIndex) >= _batches.size() || !_batches[std::size_t(colorIndex)]) {
        return nullptr;
    }
    return &*_batches[std::size_t(colorIndex)];
}

void LSCarView::MakeBatches(SceneObject& parent) {
    const auto& sets = _mConfig->Visuals().SpriteSets;
    if (sets.empty()) {
        return;
    }
    // Sized by the highest colour before any address is taken, as a later resize could move the
    // batches under the lanes. Colours 0, 2 and 5 give six slots, of which 1, 3 and 4 stay empty.
    _batches.resize(std::size_t(sets.rbegin()->first) + 1);
    _lanes.assign(_batches.size(), Lane{});
    for (const auto& [color, set] : sets) {
        InstancedBatch& batch = _batches[std::size_t(color)].emplace();
        batch.Create(parent, fmt::format("Cars_{}", int(color)),
                     InstancedBatch::AtlasMaterial(set.CarMaterial, glm::vec4(1.0f)), MapDepth::Car,
                     _settings.MaxCarsOfSameColor);
        _lanes[std::size_t(color)].Batch = &batch;
    }
}

void LSCarView::Run(SoaSystemGroup& systems) {
    if (!_mCamera) {
        _mCamera = Managers::Resolve<MCamera>();
    }
    if (!_mConfig) {
        _mConfig = Managers::Resolve<MConfig>();
    }
    if (!_mCamera || !_mConfig) {
        return;
    }
    // Without sprite sets the list stays empty, so the next frame tries again.
    if (_batches.empty()) {
        MakeBatches(systems.Shared<MSimWorld>().Object());
    }
    for (Lane& lane : _lanes) {
        if (lane.Batch) {
            lane.Batch->Clear();
            lane.Writer = lane.Batch->Write();
        }
    }
    // Locals, not members: the matrix stores may alias any memory, and every member read through
    // `this` was read again for each car.
    const ViewRect bounds = _mCamera->CullingBounds();
    const float carLength = _settings.CarScaleMultiplier;
    Lane* const lanes = _lanes.data();
    const std::size_t laneCount = _lanes.size();
    // Inlined into the walk: called apart, the call and its spills were a large share of the pass.
    _cars->Each([&](const LCCarMovement& movement, LCCarView& view) __attribute__((always_inline)) {
        const glm::vec3 at = movement.Position;
        // The four edges in one branch (edges included): four branches were most of the test.
        if (!((at.x >= bounds.Min.x) & (at.x <= bounds.Max.x) & (at.y >= bounds.Min.y) &
              (at.y <= bounds.Max.y))) {
            return;
        }
        const float size = SizeAt(movement.Progress());
        // Written for cars inside the view only; a culled car keeps the scale of its last visible
        // frame.
        view.CurrentScale = size;
        // One unsigned test covers a negative colour too.
        const std::size_t color = std::size_t(view.ColorIndex);
        if (color >= laneCount || !lanes[color].Batch) {
            ReportColorWithoutSet(view.ColorIndex);
            return;
        }
        Lane& lane = lanes[color];
        if (glm::mat4* slot = lane.Batch->Append(lane.Writer)) {
            // At a multiplier of 0.5, a curve value of 1 gives a quad 0.5 long and 0.275 wide.
            WriteCarMatrix(*slot, at - glm::vec3(0.0f, 0.0f, LiftOverRoad), view.Rotation, carLength * size);
        }
    });
    for (const Lane& lane : _lanes) {
        if (lane.Batch) {
            lane.Batch->Finish(lane.Writer);
        }
    }
}

void LSCarView::ReportColorWithoutSet(int colorIndex) {
    if (_reportedColorWithoutSet) {
        return;
    }
    _reportedColorWithoutSet = true;
    Log::Error(fmt::format(
        "[LSCarView]: cars of colour {} have no sprite set in VisualConfig: they are not drawn", colorIndex));
}

} // namespace wf
