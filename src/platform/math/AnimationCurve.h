// Designer animation curves: a value over time given by keyframes and the slopes at them, used for
// easing (camera moves, UI pops, road growth) and for shapes over a trip (car size, label alpha).
//
// Owns its keyframes, kept sorted by time. Between two keys the value follows a cubic Hermite segment
// through both values with the out-slope of the left key and the in-slope of the right one; before the
// first key and after the last it holds that key's value. An infinite slope on either side of a
// segment makes it a step: the left value holds until the right key. Keyframe is plain data so the
// content loader can read and write curves without this unit knowing about JSON.
#pragma once

#include <vector>

namespace wf {

// One key of a curve. Tangents are slopes in value units per time unit.
struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    // A curve without keys: evaluates to 0 everywhere.
    AnimationCurve() = default;

    // Keys are sorted by time, keeping the given order among equal times (two keys at one time make a
    // jump there). Throws std::invalid_argument naming `keys` and the key's index when a time or value
    // is not finite or a tangent is NaN.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1). Throws std::invalid_argument naming `t1` unless t1 > t0.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    // From (t0, v0) to (t1, v1) with flat ends: the smoothstep shape. Throws as Linear.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // `value` from t0 to t1. Throws std::invalid_argument naming `t1` when t1 < t0.
    static AnimationCurve Constant(float t0, float t1, float value);

    // The curve's value at `time`, clamped to the first and last key outside their range
    // (a NaN time reads as the start).
    float Evaluate(float time) const;

    // The keys in time order.
    const std::vector<Keyframe>& Keys() const { return _keys; }

    bool Empty() const { return _keys.empty(); }

private:
    std::vector<Keyframe> _keys;
};

} // namespace wf
