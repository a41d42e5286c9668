// Colour gradients over 0..1, as line renderers and colour blends read them: colour and alpha are keyed
// separately, so a designer can fade a line out without retyping its colours.
//
// Owns its keys (GradientKeys, plain data the content loader reads and writes), each list kept sorted by
// time. In Blend mode the colour between two keys is their linear blend; in Fixed mode every key's
// colour holds from the previous key up to and including its own time. Before the first key and after
// the last the end key's colour holds. No colour keys means white; no alpha keys means opaque.
#pragma once

#include "platform/math/Color.h"

#include <glm/vec3.hpp>
#include <vector>

namespace wf {

enum class GradientMode { Blend, Fixed };

struct GradientColorKey {
    float Time = 0.0f;
    glm::vec3 Rgb{1.0f};

    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float Time = 0.0f;
    float Alpha = 1.0f;

    bool operator==(const GradientAlphaKey&) const = default;
};

struct GradientKeys {
    std::vector<GradientColorKey> ColorKeys;
    std::vector<GradientAlphaKey> AlphaKeys;
    GradientMode Mode = GradientMode::Blend;

    bool operator==(const GradientKeys&) const = default;
};

class Gradient {
public:
    // Opaque white everywhere.
    Gradient() = default;

    // Sorts each key list by time, keeping the given order among equal times. Throws
    // std::invalid_argument naming `keys` and the offending key when a time is outside 0..1 or a
    // colour or alpha is not finite.
    explicit Gradient(GradientKeys keys);

    // One colour (with its alpha) everywhere.
    static Gradient Solid(const Color& color);

    // `from` at 0 blending to `to` at 1, alpha included.
    static Gradient Between(const Color& from, const Color& to);

    // The colour at `time`; times outside 0..1 read as the nearest end (NaN as 0).
    Color Evaluate(float time) const;

    const GradientKeys& Keys() const { return _keys; }

private:
    GradientKeys _keys;
};

} // namespace wf
