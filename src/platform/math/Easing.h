// The easing functions tweens pick from: each maps progress t (0 at the start, 1 at the end) to the
// eased fraction, 0 at t = 0 and 1 at t = 1.
//
// Owns nothing; all functions are pure. Inputs outside 0..1 are not clamped: a routine whose last
// step overshoots (t = 1.04) gets the function's own continuation, which callers clamp if they need.
// `Ease` names a function so records can choose one by name ("OutBack").
#pragma once

#include <optional>
#include <string_view>

namespace wf {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

class Easing {
public:
    static float Linear(float t);
    static float InQuad(float t);
    static float OutQuad(float t);
    static float InOutQuad(float t);
    static float InCubic(float t);
    static float OutCubic(float t);
    static float InOutCubic(float t);
    // Runs about 10% past 1 near the end and settles back: for pops and pings.
    static float OutBack(float t);

    // The function `ease` names, applied to t.
    static float Evaluate(Ease ease, float t);

    // The enumerator's name as written in code ("InOutCubic").
    static std::string_view Name(Ease ease);

    // The Ease of that exact (case-sensitive) name, or none.
    static std::optional<Ease> FromName(std::string_view name);
};

} // namespace wf
