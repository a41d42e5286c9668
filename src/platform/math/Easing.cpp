/*
 * Computes the easing curves and lets callers choose one by enum value or by name. Evaluate and
 * Name index the Eases table through EntryOf, while FromName searches it, so that table alone ties
 * an Ease to its text and function.
 */
#include "platform/math/Easing.h"

#include "platform/core/Assert.h"

#include <array>

namespace wf {

float Easing::Linear(float t) {
    return t;
}

float Easing::InQuad(float t) {
    return t * t;
}

float Easing::OutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}

float Easing::InOutQuad(float t) {
    if (t < 0.5f) {
        return 2.0f * t * t;
    }
    // Mirrors the first half, and both branches meet at 0.5. For t = 0.75, u = 0.5 and the result
    // is 0.875.
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u / 2.0f;
}

float Easing::InCubic(float t) {
    return t * t * t;
}

float Easing::OutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

float Easing::InOutCubic(float t) {
    if (t < 0.5f) {
        return 4.0f * t * t * t;
    }
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u * u / 2.0f;
}

float Easing::OutBack(float t) {
    // The customary overshoot constant: the curve peaks at about 1.1.
    constexpr float overshoot = 1.70158f;
    // u runs from -1 to 0. At t = 0 the terms cancel, 1 - 2.70158 + 1.70158 = 0; the peak lies
    // near t = 0.58.
    const float u = t - 1.0f;
    return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
}

namespace {

struct EaseEntry {
    Ease Kind;
    std::string_view Name;
    float (*Function)(float);
};

// Order matters, because EntryOf uses the enum value as the index: a new Ease needs its row at the
// same position and a larger array size.
constexpr std::array<EaseEntry, 8> Eases{{
    {Ease::Linear, "Linear", &Easing::Linear},
    {Ease::InQuad, "InQuad", &Easing::InQuad},
    {Ease::OutQuad, "OutQuad", &Easing::OutQuad},
    {Ease::InOutQuad, "InOutQuad", &Easing::InOutQuad},
    {Ease::InCubic, "InCubic", &Easing::InCubic},
    {Ease::OutCubic, "OutCubic", &Easing::OutCubic},
    {Ease::InOutCubic, "InOutCubic", &Easing::InOutCubic},
    {Ease::OutBack, "OutBack", &Easing::OutBack},
}};

const EaseEntry& EntryOf(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    // The size test short-circuits, so a value past the table never reads Kind.
    WF_ASSERT(index < Eases.size() && Eases[index].Kind == ease,
              "the ease table lists every Ease in enum order");
    return Eases[index];
}

} // namespace

float Easing::Evaluate(Ease ease, float t) {
    return EntryOf(ease).Function(t);
}

std::string_view Easing::Name(Ease ease) {
    return EntryOf(ease).Name;
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    for (const EaseEntry& entry : Eases) {
        if (entry.Name == name) {
            return entry.Kind;
        }
    }
    return std::nullopt;
}

} // namespace wf
