// Shared pieces of the ECS tests: the headless engine fixture, a few components, and
// systems that write what they hear into one journal so order across systems can be checked.
#pragma once

#include "framework/ecs/EcsWorld.h"
#include "framework/ecs/Entity.h"
#include "framework/ecs/EntityComponent.h"
#include "framework/ecs/OnEntitySystem.h"
#include "platform/async/Awaiters.h"
#include "platform/core/Log.h"
#include "platform/loop/Time.h"
#include "platform/scene/SceneObject.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace wf::test {

// Every hook the test types hear, in order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
inline void Note(const std::string& line) {
    Journal().push_back(line);
}

// Components whose hooks note themselves; CA's disable also notes whether its bag was empty.
class CA : public EntityComponent<CA> {
public:
    int CreationCount = 0;
    bool BagWasEmptyAtDisable = false;

protected:
    void OnComponentCreation() override { ++CreationCount; }
    void OnComponentEnable() override { Note("CA.enable " + Object().Name()); }
    void OnComponentDisable() override {
        BagWasEmptyAtDisable = LifetimeDisposables.Empty();
        Note("CA.disable " + Object().Name());
    }
};
class CB : public EntityComponent<CB> {};
class CC : public EntityComponent<CC> {};

// A system over entities with the components C..., noting joins and leaves as "+obj" / "-obj"
// (prefixed with its name) and its frame hooks as "<name>.<hook>" when asked to.
template <int N, class... C> class Recorder : public OnEntitySystem {
public:
    std::vector<std::string> Heard;
    bool NoteFrameHooks = false;
    int FramesToInitialise = 0; // OnSystemEnable waits this many frames
    int EnableCount = 0;
    int DisableCount = 0;
    std::function<void(Recorder&)> OnUpdateAction;

    std::string Name() const { return "S" + std::to_string(N); }

protected:
    void DeclareSystem(SystemDeclarations& d) const override { d.OnEntitiesWithComponents<C...>(); }
    AsyncTask<> OnSystemEnable() override {
        ++EnableCount;
        for (int i = 0; i < FramesToInitialise; ++i) {
            co_await NextFrame();
        }
    }
    void OnSystemDisable() override { ++DisableCount; }
    void OnEntityRegistered(Entity& e) override { Record("+" + e.Object().Name()); }
    void OnEntityUnregistered(Entity& e) override { Record("-" + e.Object().Name()); }

    void OnSystemPreUpdate() override { Hook("pre"); }
    void OnSystemUpdate() override {
        Hook("update");
        if (OnUpdateAction) {
            OnUpdateAction(*this);
        }
    }
    void OnSystemPostUpdate() override { Hook("post"); }
    void OnSystemPreFixedUpdate() override { Hook("prefixed"); }
    void OnSystemFixedUpdate() override { Hook("fixed"); }
    void OnSystemPostFixedUpdate() override { Hook("postfixed"); }
    void OnSystemPreLateUpdate() override { Hook("prelate"); }
    void OnSystemLateUpdate() override { Hook("late"); }
    void OnSystemPostLateUpdate() override { Hook("postlate"); }

private:
    void Record(const std::string& what) {
        Heard.push_back(what);
        Note(Name() + what);
    }
    void Hook(const char* hook) {
        if (NoteFrameHooks) {
            Note(Name() + "." + hook);
        }
    }
};

using SysA = Recorder<1, CA>;
using SysAB = Recorder<2, CA, CB>;
using SysA2 = Recorder<3, CA>;

class EcsTest : public EngineTest {
protected:
    EcsTest() { Journal().clear(); }

    EcsWorld& World() { return *EcsWorld::Instance(); }
    // An entity object carrying the given components (all enabled).
    template <class... C> SceneObject& MakeEntity(const std::string& name) {
        SceneObject& o = Make(name);
        (o.AddBehaviour<C>(), ...);
        return o;
    }
    static Entity& EntityOf(SceneObject& o) { return *o.GetBehaviour<Entity>(); }
    template <class S> S& MakeSystem(const std::string& name = "Systems") {
        return Make(name).AddBehaviour<S>();
    }
};

inline bool Has(const EcsReadOnlyList<Entity*>& list, const SceneObject& o) {
    for (Entity* e : list) {
        if (&e->Object() == &o) {
            return true;
        }
    }
    return false;
}

} // namespace wf::test
