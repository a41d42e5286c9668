/*
 * Flattens a drag's legs into one list of finger places: three points give 20 moves, a single
 * point none.
 */
#include "platform/loop/DragPath.h"

namespace wf {

std::vector<glm::vec2> DragPath::Moves(const std::vector<glm::vec2>& points) {
    std::vector<glm::vec2> moves;
    for (size_t leg = 1; leg < points.size(); ++leg) {
        for (int i = 1; i <= StepsPerLeg; ++i) {
            moves.push_back(Along(points[leg - 1], points[leg], i));
        }
    }
    return moves;
}

} // namespace wf
