#include "platform/input/Raycaster.h"

#include <algorithm>

namespace wf {
namespace {

std::vector<Raycaster*>& Raycasters() {
    static std::vector<Raycaster*> raycasters;
    return raycasters;
}

} // namespace

void Raycaster::OnEnabled() {
    Raycasters().push_back(this);
}

void Raycaster::OnDisabled() {
    std::erase(Raycasters(), this);
}

void Raycaster::RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out) {
    static std::uint64_t round = 0;
    out.clear();
    RaycastQuery query{screen, ++round};
    // Copy: a raycaster may switch another on or off while answering (it should not, but the
    // registry must survive it).
    std::vector<Raycaster*> raycasters = Raycasters();
    for (Raycaster* r : raycasters) {
        r->Raycast(query, out);
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.Priority != b.Priority) {
            return a.Priority < b.Priority;
        }
        if (a.Order != b.Order) {
            return a.Order > b.Order;
        }
        return a.SubOrder > b.SubOrder;
    });
}

} // namespace wf
