#include "platform/math/Easing.h"

#include <array>
#include <cassert>
#include <utility>

namespace wf {

namespace {

constexpr std::array<std::pair<Ease, std::string_view>, 8> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::OutBack, "OutBack"},
}};

} // namespace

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
    const float u = t - 1.0f;
    return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
}

float Easing::Evaluate(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return Linear(t);
    case Ease::InQuad:
        return InQuad(t);
    case Ease::OutQuad:
        return OutQuad(t);
    case Ease::InOutQuad:
        return InOutQuad(t);
    case Ease::InCubic:
        return InCubic(t);
    case Ease::OutCubic:
        return OutCubic(t);
    case Ease::InOutCubic:
        return InOutCubic(t);
    case Ease::OutBack:
        return OutBack(t);
    }
    assert(false && "unknown Ease");
    return t;
}

std::string_view Easing::Name(Ease ease) {
    for (const auto& [value, name] : kNames) {
        if (value == ease) {
            return name;
        }
    }
    assert(false && "unknown Ease");
    return {};
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    for (const auto& [value, entry] : kNames) {
        if (entry == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace wf
