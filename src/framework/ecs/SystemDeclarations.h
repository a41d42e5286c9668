// Class-level declarations of a system: what every system of a class says about itself.
//
// A system class makes them in its DeclareSystem override, which the framework calls when a system
// of that class is created:
//
//   class ESCityClick : public OnEntitySystem {
//       void DeclareSystem(SystemDeclarations& d) const override {
//           d.OnEntitiesWithComponents<CCity, CClickable>();
//       }
//   };
//
// Several declarations of one kind add up (each type or tag once); for SystemExecutionOrder the
// last one wins. A class that extends another system class calls the base's DeclareSystem first
// if it wants the base's declarations too.
//
// Automatic registration is by type rather than by instance: MarkRegisterAutomatically<T>() is a
// call made at start-up (before BaseSystem::RegisterAutomatically() runs).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace wf {

class BaseSystem;
template <class T> class EntityComponent;

class SystemDeclarations {
public:
    // The system's position in the active list (lower first); 0 without a declaration.
    SystemDeclarations& SystemExecutionOrder(int8_t order) {
        ExecutionOrder = order;
        return *this;
    }
    SystemDeclarations& SystemTags(std::initializer_list<std::string> tags) {
        for (const std::string& t : tags) {
            AddOnce(Tags, t);
        }
        return *this;
    }
    // Systems that must exist beside this one (CheckForDependentSystems tests it).
    template <class... S> SystemDeclarations& RequireAnotherSystems() {
        static_assert((std::is_base_of_v<BaseSystem, S> && ...), "RequireAnotherSystems takes system types");
        (AddOnce(RequiredSystems, std::type_index(typeid(S))), ...);
        return *this;
    }
    // Component types an OnEntitySystem's entities must have.
    template <class... C> SystemDeclarations& OnEntitiesWithComponents() {
        static_assert((std::is_base_of_v<EntityComponent<void>, C> && ...),
                      "OnEntitiesWithComponents takes component types");
        (AddOnce(RequiredComponents, std::type_index(typeid(C))), ...);
        return *this;
    }
    // Component types an OnEntitySystem's entities must not have.
    template <class... C> SystemDeclarations& OnEntitiesWithoutComponents() {
        static_assert((std::is_base_of_v<EntityComponent<void>, C> && ...),
                      "OnEntitiesWithoutComponents takes component types");
        (AddOnce(ExcludedComponents, std::type_index(typeid(C))), ...);
        return *this;
    }

    std::optional<int8_t> ExecutionOrder;
    std::vector<std::string> Tags;
    std::vector<std::type_index> RequiredSystems;
    std::vector<std::type_index> RequiredComponents;
    std::vector<std::type_index> ExcludedComponents;

private:
    template <class V, class X> static void AddOnce(std::vector<V>& list, const X& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
        }
    }
};

} // namespace wf
