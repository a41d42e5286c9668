// Vectors the code under test computes, equal up to float rounding.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace wf::test {

inline bool Near(const glm::vec4& a, const glm::vec4& b) {
    return glm::length(a - b) < 1e-4f;
}
inline bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b) < 1e-4f;
}

} // namespace wf::test
