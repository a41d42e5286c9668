/*
 * Validates and sorts keyframes once, then evaluates the curve by binary search and a cubic
 * Hermite blend. The factories build two-key lists and pass them through the same constructor, so
 * their values get the same checks. Evaluate relies on that order and on finite times, and changes
 * no state.
 */
#include "platform/math/AnimationCurve.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace wf {

// Validation runs before the sort, so the index in the message is the key's place in the caller's
// list. Infinite tangents pass because Evaluate reads them as steps.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        const Keyframe& key = _keys[i];
        if (!std::isfinite(key.Time) || !std::isfinite(key.Value) || std::isnan(key.InTangent) ||
            std::isnan(key.OutTangent)) {
            throw std::invalid_argument("keys: key " + std::to_string(i) +
                                        " needs a finite time and value and tangents that are numbers");
        }
    }
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // The negated comparison also rejects a NaN time, which `t1 <= t0` would let through.
    if (!(t1 > t0)) {
        throw std::invalid_argument("t1: a linear curve needs t1 after t0");
    }
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (!(t1 > t0)) {
        throw std::invalid_argument("t1: an ease-in-out curve needs t1 after t0");
    }
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (!(t1 >= t0)) {
        throw std::invalid_argument("t1: a constant curve needs t1 at or after t0");
    }
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    // A NaN time would fail each comparison in the search below and read as the last key.
    // Returning here for the first key's time also guarantees that `right - 1` exists.
    if (std::isnan(time) || time <= _keys.front().Time) {
        return _keys.front().Value;
    }
    // The first key strictly after `time`: the segment ends there, and it is never of zero length.
    const auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.Time; });
    if (right == _keys.end()) {
        return _keys.back().Value;
    }
    const Keyframe& a = *(right - 1);
    const Keyframe& b = *right;
    // An infinite slope must not reach the blend: at s = 0 its weight is 0, and 0 times infinity
    // is NaN.
    if (std::isinf(a.OutTangent) || std::isinf(b.InTangent)) {
        return a.Value;
    }
    const float span = b.Time - a.Time;
    WF_ASSERT(span > 0.0f, "keyframes are sorted by strictly rising time");
    const float s = (time - a.Time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The weights expect slopes per unit of s, hence the factor `span` on both tangents. Linear(0,
    // 1, 2, 5) has slope 2; at time 1, s is 0.5 and the sum is 0.5 + 0.5 + 2.5 - 0.5 = 3.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

} // namespace wf
