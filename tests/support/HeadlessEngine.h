// Making an engine on the headless backend, for tests and their plain scene helpers alike.
//
// The engine owns the backend; the caller gets a pointer to it to move the clock, push events and
// read the screen size.
#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/loop/Engine.h"

#include <glm/vec2.hpp>
#include <memory>

namespace wf::test {

// A new engine on a fresh headless backend of the given screen; `backend` is set to observe it.
inline std::unique_ptr<Engine> MakeHeadlessEngine(HeadlessBackend*& backend,
                                                  glm::ivec2 screen = {1080, 1920}) {
    auto b = std::make_unique<HeadlessBackend>(screen);
    backend = b.get();
    return std::make_unique<Engine>(std::move(b));
}

} // namespace wf::test
