#include "platform/render/components/RendererOrder.h"

#include "platform/render/components/RendererBehaviour.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <unordered_map>

namespace wf {

namespace {

struct OrderState {
    std::vector<RendererBehaviour*> Ordered; // holes (null) where renderers were destroyed
    std::vector<RendererBehaviour*> Waiting; // made or moved, not placed yet
    std::size_t Holes = 0;
    const SceneManager* Scenes = nullptr;
    int Walks = 0;
    std::vector<Transform::Moved> Moved; // reused
};
// Renderers join when made and leave when destroyed, so a finished run leaves no renderer in it;
// the scenes pointer and the holes left are dealt with by the next Current.
OrderState& TheOrder() {
    static OrderState state;
    return state;
}

// Where a renderer sits in a walk: its root's place among the roots, the sibling index of each
// object below down to its own, then its place among its object's behaviours (below every sibling
// index, so an object's renderers come before its children's).
using WalkKey = std::vector<int>;
constexpr int BehaviourBase = -(1 << 30);

bool KeyOf(const RendererBehaviour& r, const std::unordered_map<const SceneObject*, int>& roots,
           WalkKey& key) {
    key.clear();
    const SceneObject& object = r.Object();
    const auto& behaviours = object.Behaviours();
    const auto at = std::find_if(behaviours.begin(), behaviours.end(),
                                 [&r](const std::unique_ptr<Behaviour>& b) { return b.get() == &r; });
    key.push_back(BehaviourBase + int(at - behaviours.begin()));
    const Transform* t = &object.GetTransform();
    for (; t->Parent(); t = t->Parent()) {
        key.push_back(t->SiblingIndex());
    }
    const auto root = roots.find(&t->Object());
    if (root == roots.end()) {
        return false; // not in the scenes (yet)
    }
    key.push_back(root->second);
    std::reverse(key.begin(), key.end());
    return true;
}

void Wait(OrderState& s, RendererBehaviour& r, int& waitingSlot) {
    if (waitingSlot < 0) {
        waitingSlot = int(s.Waiting.size());
        s.Waiting.push_back(&r);
    }
}

} // namespace

void RendererOrder::Number() {
    OrderState& s = TheOrder();
    for (std::size_t i = 0; i < s.Ordered.size(); ++i) {
        s.Ordered[i]->_orderSlot = int(i);
    }
}

bool RendererOrder::Placed(const RendererBehaviour& renderer) {
    return renderer._orderSlot >= 0;
}

void RendererOrder::Sort(std::vector<RendererBehaviour*>& renderers) {
    std::sort(renderers.begin(), renderers.end(), [](const RendererBehaviour* a, const RendererBehaviour* b) {
        return a->_orderSlot < b->_orderSlot;
    });
}

int RendererOrder::Walks() {
    return TheOrder().Walks;
}

void RendererOrder::Joined(RendererBehaviour& renderer) {
    Wait(TheOrder(), renderer, renderer._waitingSlot);
}

void RendererOrder::Left(RendererBehaviour& renderer) {
    OrderState& s = TheOrder();
    if (renderer._orderSlot >= 0) {
        s.Ordered[std::size_t(renderer._orderSlot)] = nullptr;
        ++s.Holes;
    }
    if (renderer._waitingSlot >= 0) {
        RendererBehaviour* last = s.Waiting.back();
        s.Waiting[std::size_t(renderer._waitingSlot)] = last;
        last->_waitingSlot = renderer._waitingSlot;
        s.Waiting.pop_back();
    }
}

std::vector<RendererBehaviour*> RendererOrder::Walked(const SceneManager& scenes) {
    std::vector<RendererBehaviour*> out;
    scenes.ForEachRootObject([&out](const SceneObject& root) {
        root.Walk(true, [&out](const SceneObject& object) {
            for (const auto& b : object.Behaviours()) {
                if (auto* r = b->Type().Cast<RendererBehaviour>(b.get())) {
                    out.push_back(r);
                }
            }
            return true;
        });
    });
    return out;
}

const std::vector<RendererBehaviour*>& RendererOrder::Current(const SceneManager& scenes) {
    OrderState& s = TheOrder();
    const bool logged = Transform::TakeMoved(s.Moved);
    // Placing one renderer costs a search; past an eighth of the order, one walk is cheaper.
    bool walk = s.Scenes != &scenes || !logged;
    if (!walk) {
        // A moved object's subtree leaves the order and waits to be placed again; the rest of the
        // order is the same relative to itself.
        for (const Transform::Moved& moved : s.Moved) {
            if (!moved.Life->alive) {
                continue;
            }
            moved.Where->Object().Walk(true, [&s](const SceneObject& object) {
                for (const auto& b : object.Behaviours()) {
                    if (auto* r = b->Type().Cast<RendererBehaviour>(b.get())) {
                        if (r->_orderSlot >= 0) {
                            s.Ordered[std::size_t(r->_orderSlot)] = nullptr;
                            r->_orderSlot = -1;
                            ++s.Holes;
                        }
                        Wait(s, *r, r->_waitingSlot);
                    }
                }
                return true;
            });
        }
        walk = s.Waiting.size() > 64 && s.Waiting.size() * 8 > s.Ordered.size() - s.Holes;
    }
    s.Moved.clear();

    if (walk) {
        ++s.Walks;
        s.Scenes = &scenes;
        for (RendererBehaviour* r : s.Ordered) {
            if (r) {
                r->_orderSlot = -1;
            }
        }
        s.Ordered = Walked(scenes);
        s.Holes = 0;
        Number();
        // Those the walk did not meet (not in the scenes yet) wait on.
        std::erase_if(s.Waiting, [](RendererBehaviour* r) {
            const bool placed = r->_orderSlot >= 0;
            r->_waitingSlot = -1;
            return placed;
        });
        for (std::size_t i = 0; i < s.Waiting.size(); ++i) {
            s.Waiting[i]->_waitingSlot = int(i);
        }
        return s.Ordered;
    }
    if (s.Waiting.empty() && s.Holes == 0) {
        return s.Ordered;
    }

    if (s.Holes > 0) {
        std::erase(s.Ordered, nullptr);
        s.Holes = 0;
    }
    std::unordered_map<const SceneObject*, int> roots;
    int rootIndex = 0;
    scenes.ForEachRootObject([&](const SceneObject& root) { roots.emplace(&root, rootIndex++); });

    // The waiting renderers in the scenes, in walk order, each with the place it goes before.
    std::vector<std::pair<WalkKey, RendererBehaviour*>> placing;
    std::vector<RendererBehaviour*> stillWaiting;
    for (RendererBehaviour* r : s.Waiting) {
        r->_waitingSlot = -1;
        WalkKey key;
        if (r->Attached() && KeyOf(*r, roots, key)) {
            placing.emplace_back(std::move(key), r);
        } else {
            stillWaiting.push_back(r);
        }
    }
    s.Waiting = std::move(stillWaiting);
    for (std::size_t i = 0; i < s.Waiting.size(); ++i) {
        s.Waiting[i]->_waitingSlot = int(i);
    }
    std::sort(placing.begin(), placing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<RendererBehaviour*> merged;
    merged.reserve(s.Ordered.size() + placing.size());
    WalkKey existing;
    auto from = s.Ordered.begin();
    for (const auto& [key, r] : placing) {
        const auto at =
            std::upper_bound(from, s.Ordered.end(), key, [&](const WalkKey& k, RendererBehaviour* o) {
                KeyOf(*o, roots, existing);
                return k < existing;
            });
        merged.insert(merged.end(), from, at);
        merged.push_back(r);
        from = at;
    }
    merged.insert(merged.end(), from, s.Ordered.end());
    s.Ordered = std::move(merged);
    Number();
    return s.Ordered;
}

} // namespace wf
