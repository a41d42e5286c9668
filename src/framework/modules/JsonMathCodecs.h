// JSON forms of the platform's maths types, for designer content and saved records.
//
//   glm::vec2 / vec3   [x, y] / [x, y, z]
//   Color              "#RRGGBB" or "#RRGGBBAA"
//   AnimationCurve     an array of keyframes {"Time":0,"Value":0,"InTangent":0,"OutTangent":0};
//                      missing tangents are 0, "Infinity" makes a step
//   Gradient           {"Mode":"Blend"|"Fixed","ColorKeys":[{"Time":0,"Color":"#RRGGBB"}],
//                       "AlphaKeys":[{"Time":0,"Alpha":1}]}
// Values the maths types refuse (a time outside 0..1 in a gradient, a NaN keyframe) are read
// errors at the member's path, like a wrong kind.
#pragma once

#include "framework/modules/JsonCodec.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace wf {

template <> struct JsonCodec<glm::vec2> {
    static void Write(JsonWriter& out, const glm::vec2& v);
    static void Read(const Json& in, glm::vec2& v, JsonReadContext& ctx);
};

template <> struct JsonCodec<glm::vec3> {
    static void Write(JsonWriter& out, const glm::vec3& v);
    static void Read(const Json& in, glm::vec3& v, JsonReadContext& ctx);
};

// Color is glm::vec4: colours are the only four-vectors content holds.
template <> struct JsonCodec<Color> {
    static void Write(JsonWriter& out, const Color& v);
    static void Read(const Json& in, Color& v, JsonReadContext& ctx);
};

template <> struct JsonCodec<AnimationCurve> {
    static void Write(JsonWriter& out, const AnimationCurve& v);
    static void Read(const Json& in, AnimationCurve& v, JsonReadContext& ctx);
};

template <> struct JsonCodec<Gradient> {
    static void Write(JsonWriter& out, const Gradient& v);
    static void Read(const Json& in, Gradient& v, JsonReadContext& ctx);
};

} // namespace wf
