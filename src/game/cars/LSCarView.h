// LSCarView: draws the cars on the road, one instanced batch per colour family, culled by the
// camera.
//
// Each frame, once MCamera and MConfig are there, every car (an LCCarMovement) that lies inside the
// camera's culling rectangle (edges included) is written into the batch of its colour. A car
// waiting at its destination stays drawn there, parked at the end of its road and turned for home,
// rather than vanishing for its wait: at its position a little in front of the roads, turned by its Rotation,
// one quad 1 wide and 0.55 high at scale 1, times CarScaleMultiplier and the size curve over its trip (kept
// in CurrentScale). Before both managers are there it draws nothing and touches no record. Every visible car
// is drawn: a batch starts with room for MaxCarsOfSameColor and grows past it when a frame needs more, and
// the renderer splits it into calls of at most 1023. The batches and their materials (each colour's
// SpriteSet.CarMaterial, an atlas sprite) are made when MConfig first is there.
//
// Owns the batches (and through them child objects of the car world's manager object); observes
// the world, MCamera and MConfig.
#pragma once

#include "game/cars/InstancedBatch.h"
#include "game/cars/LCCarMovement.h"
#include "game/cars/LCCarView.h"
#include "platform/math/AnimationCurve.h"
#include "platform/soa/ISoaSystem.h"
#include "platform/soa/SoaWorld.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <optional>
#include <vector>

namespace wf {

class MCamera;
class MConfig;
class SceneObject;

// The designers' values of the car look.
struct LSCarViewSettings {
    float CarScaleMultiplier = 0.5f; // length of a car quad at a curve value of 1
    // Size over trip progress 0..1: cars grow out of the city they leave and shrink into the next.
    AnimationCurve CarSizeCurve{{{0.0f, 0.5f, 0.0f, 0.0f},
                                 {0.12f, 1.0f, 0.0f, 0.0f},
                                 {0.88f, 1.0f, 0.0f, 0.0f},
                                 {1.0f, 0.5f, 0.0f, 0.0f}}};
    std::size_t MaxCarsOfSameColor = 256; // room made per colour at start; more visible cars grow it
};

class LSCarView final : public ISoaSystem {
public:
    // Height of a car quad over its length.
    static constexpr float CarAspect = 0.55f;
    // How far in front of its road a car is drawn.
    static constexpr float LiftOverRoad = 0.1f;

    // Samples of the size curve a car's size is read from, evenly over the trip.
    static constexpr int SizeSamples = 256;

    explicit LSCarView(LSCarViewSettings settings = {});

    void Init(SoaSystemGroup& systems) override;
    void Run(SoaSystemGroup& systems) override;
    void Destroy(SoaSystemGroup& systems) override;

    // The batch of a colour value, or null before the batches are made or for a colour without a
    // sprite set.
    const InstancedBatch* Batch(int colorIndex) const;

private:
    using Filter = SoaFilter<SoaInclude<LCCarMovement, LCCarView>>;
    // Four floats or four 32-bit lanes in one 16-byte register (SSE2 on any x86-64, SIMD128 in
    // the browser, plain floats elsewhere).
    using Floats4 = float __attribute__((vector_size(16)));
    using Ints4 = int __attribute__((vector_size(16)));

    void MakeBatches(SceneObject& parent);
    void ReportColorWithoutSet(int colorIndex);
    // The car quad's matrix, written in place one 16-byte column at a time from four-float vectors:
    // placed at `position` (x, y, z and any fourth float) less LiftOverRoad in z, `length` long and CarAspect
    // times that wide, turned by `turn`. A car's Rotation turns it about the map's z axis only
    // (LCCarView::SetRotation), so the cosine and sine of the turn come straight from the
    // quaternion's z and w: the same matrix as ViewRecords::WriteTsr for such a turn, bit for bit as
    // the same arithmetic done one float at a time, for a third of its instructions.
    [[gnu::always_inline]] static inline void WriteCarMatrix(glm::mat4& out, Floats4 position,
                                                             const glm::quat& turn, float length);
    // What the per-car body reads, gathered in locals before the walk: the matrix stores may alias
    // any memory, and every member read through `this` was read again for each car.
    struct Pass;
    // One car: culled by its position (edges included), sized by the curve over its trip (kept in
    // CurrentScale) and written into the batch of its colour. Inlined into both walks: called
    // apart, the call and its spills were a large share of the pass.
    [[gnu::always_inline]] inline void DrawCar(const Pass& pass, const LCCarMovement& movement,
                                               LCCarView& view);
    // The size curve at trip progress 0..1 (NaN reads as the start), interpolated between its
    // samples: equal to the curve at every sample, within a hair of it between them, and without
    // the curve's search and branches, which cost a fifth of a frame of 100 000 cars.
    float SizeAt(float progress) const {
        const float x = (progress > 0.0f ? std::min(progress, 1.0f) : 0.0f) * float(SizeSamples);
        const int i = std::min(int(x), SizeSamples - 1);
        const float a = _sizeSamples[std::size_t(i)];
        return a + (_sizeSamples[std::size_t(i) + 1] - a) * (x - float(i));
    }

    LSCarViewSettings _settings;
    std::array<float, SizeSamples + 1> _sizeSamples{};
    std::optional<Filter> _cars;
    std::vector<std::optional<InstancedBatch>> _batches; // by colour value
    // A colour's batch (null for a colour without a set) and this pass's writer into it.
    struct Lane {
        InstancedBatch* Batch = nullptr;
        InstancedBatch::Writer Writer;
    };
    std::vector<Lane> _lanes; // by colour value

    MCamera* _mCamera = nullptr;
    MConfig* _mConfig = nullptr;
    bool _reportedColorWithoutSet = false;
};

} // namespace wf
