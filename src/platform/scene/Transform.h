// Where a scene object is: its parent and children, local position, rotation and scale, and the
// cached local-to-world matrix.
//
// Parenting moves ownership of the child object to the new parent (or to the scene's roots).
// The world matrix is recomputed lazily when this transform or any parent changed.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace wf {

class SceneObject;
struct LifeFlag;

class Transform {
public:
    explicit Transform(SceneObject& object) : _object(&object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *_object; }
    Transform* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(size_t index) const { return *_children.at(index); }
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Re-parents; with worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Increases whenever this transform's world matrix may have changed (renderers cache on it).
    unsigned Version() const;
    // Increases whenever any object changes parent, place among its siblings or scene: the order
    // of a hierarchy walk may then differ.
    static unsigned HierarchyVersion();
    // moved changed parent, place among its siblings or scene: everything below it may now sit
    // elsewhere in a walk, and nothing else moved relative to the rest.
    static void HierarchyChanged(Transform& moved);

    // The objects moved since the last call, each with its life flag (it may have been destroyed
    // since); false when more moved than are kept, and a reader must walk everything instead. The
    // draw order is kept up to date with it.
    struct Moved {
        Transform* Where;
        std::shared_ptr<LifeFlag> Life;
    };
    static bool TakeMoved(std::vector<Moved>& out);

    // A watched transform tells the watcher (one for the program: the renderers' spatial grid)
    // each time its world matrix starts to differ from the one last read: the first change after a
    // read of LocalToWorld, its own or an ancestor's. Watching lasts for the transform's life.
    using WorldWatcher = void (*)(Transform& changed);
    static void SetWorldWatcher(WorldWatcher watcher);
    void Watch() { _watched = true; }

private:
    friend class SceneObject;
    void MarkDirty();
    void Detach();

    SceneObject* _object;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable bool _dirty = true;
    bool _watched = false;
    mutable unsigned _version = 1;
};

} // namespace wf
