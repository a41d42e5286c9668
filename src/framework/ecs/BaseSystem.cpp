/*
 * Turns a behaviour's platform events into membership of the world. Creation reads the
 * declarations and catalogues the system under its concrete type; enabling starts an asynchronous
 * initialisation that ends by adding it to the active list; disabling and destroying undo these
 * steps. An epoch counter ties the enable and disable events to an initialisation still in flight.
 * Classes marked beforehand wait in one shared list until RegisterAutomatically attaches them.
 */
#include "framework/ecs/BaseSystem.h"

#include "framework/ecs/EcsWorld.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

#include <algorithm>

namespace wf {

namespace {
struct AutomaticRegistration {
    std::type_index Type;
    std::function<void(SceneObject&)> Attach;
};

// Built on the first call, so classes can be marked from static initialisers in other files,
// whatever order those run in.
std::vector<AutomaticRegistration>& AutomaticRegistrations() {
    static std::vector<AutomaticRegistration> list;
    return list;
}
} // namespace

EcsWorld* BaseSystem::World() {
    return EcsWorld::IsShuttingDown() ? nullptr : EcsWorld::Instance();
}

bool BaseSystem::HasTag(const std::string& tag) const {
    return std::find(_tags.begin(), _tags.end(), tag) != _tags.end();
}

void BaseSystem::CheckForDependentSystems() const {
    EcsWorld* world = World();
    for (std::type_index type : _declarations.RequiredSystems) {
        if (!world || !world->CheckIfSystemCataloged(type)) {
            LogError("Missing required system: <b>" + ShortTypeNameFromMangled(type.name()) + "</b>");
        }
    }
}

void BaseSystem::AddAutomaticRegistration(std::type_index type, std::function<void(SceneObject&)> attach) {
    auto& list = AutomaticRegistrations();
    bool known =
        std::any_of(list.begin(), list.end(), [&](const AutomaticRegistration& r) { return r.Type == type; });
    if (!known) {
        list.push_back({type, std::move(attach)});
    }
}

void BaseSystem::RegisterAutomatically() {
    EcsWorld* world = World();
    if (!world) {
        return;
    }
    for (const AutomaticRegistration& r : AutomaticRegistrations()) {
        if (world->CheckIfSystemCataloged(r.Type)) {
            Log::Info("System " + ShortTypeNameFromMangled(r.Type.name()) + " is already registered.");
            continue;
        }
        r.Attach(world->Object());
    }
}

AsyncTask<> BaseSystem::Initialization() {
    co_await OnSystemEnable();
}

void BaseSystem::OnCreated() {
    Initialized.SetValue(false);
    _declarations = SystemDeclarations{};
    // Called here and not from a constructor, because only a fully built object dispatches to the
    // concrete class's override; typeid(*this) below depends on the same.
    DeclareSystem(_declarations);
    _executionOrder = _declarations.ExecutionOrder.value_or(0);
    for (const std::string& tag : _declarations.Tags) {
        if (!HasTag(tag)) {
            _tags.push_back(tag);
        }
    }
    if (EcsWorld* world = World()) {
        world->AddSystemToCatalog(this, typeid(*this));
    }
    AfterSystemCreated();
}

void BaseSystem::OnEnabled() {
    // On, off, on gives epochs 1, 2, 3: a first flow that resumes late still holds 1, does not
    // match 3 and stops, so only the last flow adds the system to the active list.
    int epoch = ++_enableEpoch;
    EnableFlow(epoch).Forget();
}

AsyncTask<> BaseSystem::EnableFlow(int epoch) {
    co_await Initialization();
    // Switched off (or off and on again) while initialising: this enable is over.
    if (!IsCurrentEnable(epoch)) {
        co_return;
    }
    if (EcsWorld* world = World()) {
        world->AddSystemToActive(*this);
    }
    // Follows the joining, so while the world exists an observer told of the change finds the
    // system active already.
    Initialized.SetValue(true);
}

void BaseSystem::OnDisabled() {
    ++_enableEpoch;
    BeforeSystemDisabled();
    LifetimeDisposables.Clear();
    if (EcsWorld* world = World()) {
        world->RemoveSystemFromActive(*this);
    }
    OnSystemDisable();
}

void BaseSystem::OnApplicationQuit() {
    LifetimeDisposables.Clear();
}

void BaseSystem::OnDestroyed() {
    EcsWorld* world = World();
    // A refused duplicate must not take the catalogued system's entry with it.
    if (world && world->CatalogedSystem(typeid(*this)) == this) {
        world->RemoveSystemFromCatalog(typeid(*this));
    }
}

} // namespace wf
