// The finger's way along a drag, shared by scripted play and the autoplayer so both move the same
// way: each leg between two points is walked in DragPath::StepsPerLeg moves, one a frame, ending
// on the leg's far point.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace wf {

struct DragPath {
    // Moves along one leg: slow enough that the map follows the finger and does not fling.
    static constexpr int StepsPerLeg = 10;

    // The finger's place after `step` of the leg's moves (1 .. StepsPerLeg).
    static glm::vec2 Along(glm::vec2 from, glm::vec2 to, int step) {
        return from + (to - from) * (float(step) / float(StepsPerLeg));
    }
    // Every move of a drag through `points` in order, the first point (where it goes down) left out.
    static std::vector<glm::vec2> Moves(const std::vector<glm::vec2>& points);
};

} // namespace wf
