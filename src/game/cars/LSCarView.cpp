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
#include <climits>
#include <cstring>
#include <fmt/format.h>
#include <span>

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

inline void LSCarView::WriteCarMatrix(glm::mat4& out, Floats4 position, const glm::quat& turn, float length) {
    static_assert(sizeof(glm::mat4) == 4 * sizeof(Floats4), "a matrix is four packed columns");
    // (z, w, 0, 0): the quaternion keeps x, y, z, w in that order.
    const Floats4 zw{turn.z, turn.w, 0.0f, 0.0f};
    const Floats4 zz = __builtin_shufflevector(zw, zw, 0, 0, 2, 3);
    const Floats4 product = zw * zz;         // z z, w z
    const Floats4 twice = product + product; // 2 (z z), 2 (w z)
    const Floats4 unit{1.0f, 0.0f, 0.0f, 0.0f};
    // cos, sin, 0, 0 (the cosine 1 - 2 z z, the sine 2 w z taken as it is, keeping its zero's sign).
    const Floats4 turned = __builtin_shufflevector(unit - twice, twice, 0, 5, 6, 7);
    // -sin, cos, 0, 0: the sign flipped, not subtracted from zero, for the same bits.
    const Ints4 signOfFirst{INT32_MIN, 0, 0, 0};
    const Floats4 across = Floats4(Ints4(__builtin_shufflevector(turned, turned, 1, 0, 2, 3)) ^ signOfFirst);
    const float width = CarAspect * length;
    // x, y, z - LiftOverRoad, 1: the one set in by its bits, as an addition would turn a -0 to +0.
    const Floats4 at = Floats4(
        Ints4(Floats4(Ints4(position) & Ints4{-1, -1, -1, 0}) - Floats4{0.0f, 0.0f, LiftOverRoad, 0.0f}) |
        Ints4{0, 0, 0, 0x3f800000});
    // Stored straight into the matrix: a column array built aside and copied was first stored on the
    // stack.
    using Column = float __attribute__((vector_size(16), aligned(4), may_alias));
    Column* columns = reinterpret_cast<Column*>(&out);
    // Times (length, length, 0, 0): the zeros stay zeros whatever the length.
    columns[0] = turned * Floats4{length, length, 0.0f, 0.0f};
    columns[1] = across * Floats4{width, width, 0.0f, 0.0f};
    columns[2] = Column{0.0f, 0.0f, length, 0.0f};
    columns[3] = at;
}

struct LSCarView::Pass {
    Floats4 Min; // the culling rectangle's lower corner in x and y (z and w unused)
    Floats4 Max; // its upper corner
    float CarLength;
    Lane* Lanes;
    std::size_t LaneCount;
};

inline void LSCarView::DrawCar(const Pass& pass, const LCCarMovement& movement, LCCarView& view) {
    // x, y, z and the next float: the record goes on past its position.
    Floats4 at;
    std::memcpy(&at, &movement.Position, sizeof(at));
    // The four edges in one test: x and y at once, both lanes' answers read as one 64-bit word.
    const Ints4 inside = (at >= pass.Min) & (at <= pass.Max);
    using Halves = long long __attribute__((vector_size(16)));
    if (Halves(inside)[0] != -1) {
        return;
    }
    const float size = SizeAt(movement.Progress());
    view.CurrentScale = size;
    // One unsigned test covers a negative colour too. A colour without a set has an empty writer,
    // so the one test of the writer's room sends it where the set's absence is reported.
    const std::size_t color = std::size_t(view.ColorIndex);
    if (color >= pass.LaneCount) {
        ReportColorWithoutSet(view.ColorIndex);
        return;
    }
    Lane& lane = pass.Lanes[color];
    glm::mat4* slot = lane.Writer.Next;
    if (slot != lane.Writer.End) [[likely]] {
        lane.Writer.Next = slot + 1;
    } else if (!lane.Batch) {
        ReportColorWithoutSet(view.ColorIndex);
        return;
    } else if (!(slot = lane.Batch->Append(lane.Writer))) {
        return;
    }
    WriteCarMatrix(*slot, at, view.Rotation, pass.CarLength * size);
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
    if (_batches.empty()) {
        MakeBatches(systems.Shared<MSimWorld>().Object());
    }
    for (Lane& lane : _lanes) {
        if (lane.Batch) {
            lane.Batch->Clear();
            lane.Writer = lane.Batch->Write();
        }
    }
    const ViewRect bounds = _mCamera->CullingBounds();
    const Pass pass{{bounds.Min.x, bounds.Min.y},
                    {bounds.Max.x, bounds.Max.y},
                    _settings.CarScaleMultiplier,
                    _lanes.data(),
                    _lanes.size()};
    // Cars are sent with both records at once and deleted whole, so the two pools hold the same
    // cars in the same order, and the walk is one over two plain arrays; the filter walks any other
    // arrangement. Back to front as the filter walks, so the instances keep their order.
    SoaPool<LCCarMovement>& movements = systems.World().Pool<LCCarMovement>();
    SoaPool<LCCarView>& views = systems.World().Pool<LCCarView>();
    const std::span<const SoaEntity> movers = movements.Entities(), viewed = views.Entities();
    if (movers.size() == viewed.size() &&
        std::memcmp(movers.data(), viewed.data(), movers.size_bytes()) == 0) {
        const LCCarMovement* movement = movements.Components().data();
        LCCarView* view = views.Components().data();
        for (std::size_t i = movers.size(); i-- > 0;) {
            DrawCar(pass, movement[i], view[i]);
        }
    } else {
        _cars->Each([&](const LCCarMovement& movement, LCCarView& view)
                        __attribute__((always_inline)) { DrawCar(pass, movement, view); });
    }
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
