#include "platform/render/components/RendererBehaviour.h"

#include <glm/common.hpp>

namespace wf {

namespace {
// Joined when made and left when destroyed, so a finished run leaves it empty; no reset needed.
struct RendererList {
    std::vector<RendererBehaviour*> Renderers;
    unsigned Version = 0;
};
RendererList& TheRendererList() {
    static RendererList list;
    return list;
}
} // namespace

const std::vector<RendererBehaviour*>& RendererBehaviour::AllRenderers() {
    return TheRendererList().Renderers;
}

unsigned RendererBehaviour::AllVersion() {
    return TheRendererList().Version;
}

RendererBehaviour::RendererBehaviour() {
    RendererList& list = TheRendererList();
    _listIndex = list.Renderers.size();
    list.Renderers.push_back(this);
    ++list.Version;
}

RendererBehaviour::~RendererBehaviour() {
    // Swap with the last: leaving costs the same however many renderers there are.
    RendererList& list = TheRendererList();
    RendererBehaviour* last = list.Renderers.back();
    list.Renderers[_listIndex] = last;
    last->_listIndex = _listIndex;
    list.Renderers.pop_back();
    ++list.Version;
}

ViewRect RendererBehaviour::PlacedRect(const glm::mat4& world, glm::vec2 localMin, glm::vec2 localMax) {
    const glm::vec2 centre = (localMin + localMax) * 0.5f, half = (localMax - localMin) * 0.5f;
    const glm::vec2 ox(world[0]), oy(world[1]);
    const glm::vec2 placed = glm::vec2(world[3]) + ox * centre.x + oy * centre.y;
    const glm::vec2 reach = glm::abs(ox) * half.x + glm::abs(oy) * half.y;
    return {placed - reach, placed + reach};
}

} // namespace wf
