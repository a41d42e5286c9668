// LCCityView: the view record of one city in the car world; LSCityView draws the city's white
// circle from it. Made, written and deleted by LSCityView on the city view system's behalf.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace wf {

struct LCCityView {
    bool ShouldDraw = true;        // the city asked for its circle to be drawn instanced
    glm::vec3 WorldPosition{0.0f}; // world position of the circle, what culling tests
    glm::mat4 TSRMatrix{1.0f};     // at that position, unrotated, at the circle's world scale
};

} // namespace wf
