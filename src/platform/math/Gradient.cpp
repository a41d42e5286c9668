/*
 * Validates and sorts separate colour and alpha key lists, then samples each at the same time and
 * joins the results into one Color. Both lists go through the Sample template, which differs
 * between them only in how a value is read and blended. Sample needs a sorted list with at least
 * one key: the constructor provides the order, and Evaluate skips empty lists.
 */
#include "platform/math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace wf {

namespace {

void CheckTime(float time, const char* list, std::size_t index) {
    // Written as a negated range so that NaN fails too; a NaN time would break the ordering the
    // sort depends on.
    if (!(time >= 0.0f && time <= 1.0f)) {
        throw std::invalid_argument(std::string("keys: ") + list + " key " + std::to_string(index) +
                                    " has time " + std::to_string(time) + ", expected 0..1");
    }
}

template <typename Key> void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

// The value of one sorted key list at `time`; `valueOf` reads a key's value, `blend` mixes two.
template <typename Key, typename ValueOf, typename Blend>
auto Sample(const std::vector<Key>& keys, float time, GradientMode mode, ValueOf valueOf, Blend blend) {
    // Times at or before the first key end here, so in the Blend search below `right` is never the
    // first key and `right - 1` is valid.
    if (time <= keys.front().Time) {
        return valueOf(keys.front());
    }
    if (mode == GradientMode::Fixed) {
        // Finds the first key at or after `time`. With keys at 0.25 and 0.75, time 0.5 takes the
        // value of the key at 0.75, and time 0.25 that of the key at 0.25.
        const auto at = std::lower_bound(keys.begin(), keys.end(), time,
                                         [](const Key& key, float t) { return key.Time < t; });
        return valueOf(at == keys.end() ? keys.back() : *at);
    }
    // The search is for a strictly later key, so the two neighbours differ in time even among
    // duplicates and the division below is never by zero. Keys at 0.2 and 0.6 with time 0.3 give a
    // fraction of 0.25.
    const auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.Time; });
    if (right == keys.end()) {
        return valueOf(keys.back());
    }
    const Key& a = *(right - 1);
    const Key& b = *right;
    return blend(valueOf(a), valueOf(b), (time - a.Time) / (b.Time - a.Time));
}

} // namespace

Gradient::Gradient(GradientKeys keys) : _keys(std::move(keys)) {
    // Both lists are checked before either is sorted, so a reported index matches the caller's
    // order.
    for (std::size_t i = 0; i < _keys.ColorKeys.size(); ++i) {
        const GradientColorKey& key = _keys.ColorKeys[i];
        CheckTime(key.Time, "colour", i);
        if (!std::isfinite(key.Rgb.r) || !std::isfinite(key.Rgb.g) || !std::isfinite(key.Rgb.b)) {
            throw std::invalid_argument("keys: colour key " + std::to_string(i) +
                                        " has a channel that is not finite");
        }
    }
    for (std::size_t i = 0; i < _keys.AlphaKeys.size(); ++i) {
        CheckTime(_keys.AlphaKeys[i].Time, "alpha", i);
        if (!std::isfinite(_keys.AlphaKeys[i].Alpha)) {
            throw std::invalid_argument("keys: alpha key " + std::to_string(i) + " is not finite");
        }
    }
    SortByTime(_keys.ColorKeys);
    SortByTime(_keys.AlphaKeys);
}

Gradient Gradient::Solid(const Color& color) {
    // One key is enough: times up to 0 take it as the first key, later ones as the last.
    return Gradient(GradientKeys{{{0.0f, glm::vec3(color)}}, {{0.0f, color.a}}, GradientMode::Blend});
}

Gradient Gradient::Between(const Color& from, const Color& to) {
    return Gradient(GradientKeys{{{0.0f, glm::vec3(from)}, {1.0f, glm::vec3(to)}},
                                 {{0.0f, from.a}, {1.0f, to.a}},
                                 GradientMode::Blend});
}

Color Gradient::Evaluate(float time) const {
    // In Blend mode a NaN would fail each comparison and come out as the last key's value.
    if (std::isnan(time)) {
        time = 0.0f;
    }
    glm::vec3 rgb(1.0f);
    float alpha = 1.0f;
    if (!_keys.ColorKeys.empty()) {
        rgb = Sample(
            _keys.ColorKeys, time, _keys.Mode, [](const GradientColorKey& key) { return key.Rgb; },
            [](const glm::vec3& a, const glm::vec3& b, float f) { return a + (b - a) * f; });
    }
    if (!_keys.AlphaKeys.empty()) {
        alpha = Sample(
            _keys.AlphaKeys, time, _keys.Mode, [](const GradientAlphaKey& key) { return key.Alpha; },
            [](float a, float b, float f) { return a + (b - a) * f; });
    }
    return Color(rgb, alpha);
}

} // namespace wf
