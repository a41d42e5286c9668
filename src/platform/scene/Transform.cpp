/*
 * Keeps a tree of transforms and works out world placement only when it is read. Setters store
 * local values and mark the subtree dirty; the next LocalToWorld call rebuilds the matrix through
 * the parents and clears the marks it passes. SetParent and SetSiblingIndex edit the tree and
 * record each move in one log shared by the program, which a reader empties with TakeMoved.
 */
#include "platform/scene/Transform.h"

#include "platform/loop/RunState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace wf {

namespace {
struct HierarchyLog {
    // More moves than this between two readings (a scene rebuilt by hand) and a reader walks all.
    static constexpr std::size_t Kept = 1024;
    unsigned Counter = 0;
    std::vector<Transform::Moved> Moved;
    bool Overflowed = false;
};
HierarchyLog& TheHierarchyLog() {
    static HierarchyLog log;
    static const RunState::Reset reset{[] { log = HierarchyLog{}; }};
    return log;
}
} // namespace

unsigned Transform::HierarchyVersion() {
    return TheHierarchyLog().Counter;
}

void Transform::HierarchyChanged(Transform& moved) {
    HierarchyLog& log = TheHierarchyLog();
    ++log.Counter;
    if (log.Overflowed) {
        return;
    }
    // The 1025th move since the last reading discards the list, since a partial one would mislead.
    // Recording then stops until TakeMoved, while the counter above still advances.
    if (log.Moved.size() == HierarchyLog::Kept) {
        log.Overflowed = true;
        log.Moved.clear();
        return;
    }
    log.Moved.push_back({&moved, moved.Object().Life()});
}

bool Transform::TakeMoved(std::vector<Moved>& out) {
    HierarchyLog& log = TheHierarchyLog();
    // The caller's old vector lands in the log and is cleared there, so its storage is reused.
    // After an overflow the caller receives an empty list along with false.
    out.swap(log.Moved);
    log.Moved.clear();
    const bool whole = !log.Overflowed;
    log.Overflowed = false;
    return whole;
}

int Transform::SiblingIndex() const {
    if (!_parent) {
        return 0;
    }
    auto& s = _parent->_children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        return;
    }
    auto& s = _parent->_children;
    // Taken out before clamping, so the index counts places among the other siblings: with four
    // children, index 9 clamps to 3, which is last.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
    HierarchyChanged(*this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// A transform counts as a child of itself, which SetParent relies on to refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // Checked before anything changes: a parent from our own subtree would close a loop, and the
    // parent walks here would not end.
    if (parent && parent->IsChildOf(*this)) {
        throw std::invalid_argument("parent");
    }
    // Read while the old parent is still linked; afterwards the same calls would answer for the
    // new one.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();

    // Take ownership away from the old holder.
    std::unique_ptr<SceneObject> self;
    if (_parent) {
        SceneObject& p = _parent->Object();
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        auto it = std::find_if(p._ownedChildren.begin(), p._ownedChildren.end(),
                               [this](const std::unique_ptr<SceneObject>& c) { return c.get() == _object; });
        // Ownership rests in this local while the object changes holders, so erasing the emptied
        // slot does not destroy it.
        self = std::move(*it);
        p._ownedChildren.erase(it);
    } else {
        self = _object->_scene->TakeRoot(*_object);
    }

    _parent = parent;
    if (parent) {
        SceneObject& p = parent->Object();
        // The whole subtree moves to the parent's scene (a survivor's or the loaded one).
        _object->Walk(true, [&p](const SceneObject& o) {
            const_cast<SceneObject&>(o)._scene = p._scene;
            return true;
        });
        p._ownedChildren.push_back(std::move(self));
        parent->_children.push_back(this);
    } else {
        _object->_scene->AdoptRoot(std::move(self));
    }

    if (worldPositionStays) {
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        glm::quat parentRot = parent ? parent->Rotation() : glm::quat(1, 0, 0, 0);
        _localRotation = glm::inverse(parentRot) * worldRot;
        // The sign is put back after dividing by the size: world 6 under parent -2 gives 6 / 2 *
        // -1 = -3, and -2 * -3 is 6 again. A zero parent scale gives 0, not a division by zero.
        _localScale =
            worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) * glm::sign(parentScale);
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    }
    // Needed even when the local values were kept, because the matrix now hangs off another
    // parent.
    MarkDirty();
    HierarchyChanged(*this);
    bool parentActive = !parent || parent->Object().ActiveInHierarchy();
    _object->RefreshActivation(parentActive);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    _localRotation = r;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

glm::vec3 Transform::LossyScale() const {
    // Multiplied axis by axis up the chain, without regard to rotations between the levels.
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    MarkDirty();
}

void Transform::SetRotation(const glm::quat& world) {
    _localRotation = _parent ? glm::inverse(_parent->Rotation()) * world : world;
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    if (_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        // Reading the parent cleans it too, so a clean transform has only clean ancestors.
        // MarkDirty's early return depends on this.
        _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

unsigned Transform::Version() const {
    // Cleans the chain first. On a dirty transform, an ancestor's next change could stop at
    // MarkDirty's early return and leave this number unchanged, so a cached copy would look
    // current.
    LocalToWorld();
    return _version;
}

namespace {
Transform::WorldWatcher& TheWorldWatcher() {
    static Transform::WorldWatcher watcher = nullptr;
    return watcher;
}
} // namespace

void Transform::SetWorldWatcher(WorldWatcher watcher) {
    TheWorldWatcher() = watcher;
}

void Transform::MarkDirty() {
    if (_dirty) {
        // Children are dirty already whenever we are (they were marked with us), and whoever
        // watches was told when we became dirty.
        ++_version;
        return;
    }
    _dirty = true;
    ++_version;
    // Called before the children are marked, so during the call they may still hold their old
    // matrices as clean.
    if (_watched && TheWorldWatcher()) {
        TheWorldWatcher()(*this);
    }
    for (Transform* c : _children) {
        c->MarkDirty();
    }
}

} // namespace wf
