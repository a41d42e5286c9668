// LCCityView: the view record of one city in the struct-of-arrays world; the instanced renderer
// draws the city's white circle from it. Written by the city view system, read by the renderer.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace wf {

struct LCCityView {
    bool ShouldDraw = true;        // the city asked for its circle to be drawn instanced
    glm::vec3 WorldPosition{0.0f}; // world position of the circle
    glm::mat4 TSRMatrix{1.0f};     // at that position, unrotated, at the circle's world scale
};

} // namespace wf
