// The registry of operations by type. The Operations behaviour takes every operation behaviour on
// its own scene object when it is created; Run<T> awaits the registered operation of type T.
#pragma once

#include "framework/core/OperationBase.h"

#include <map>
#include <typeindex>

namespace wf {

class Operations : public MBWithLog {
public:
    template <class T> static AsyncTask<> Run() {
        return RunRegistered(typeid(T), ShortTypeName<T>(), nullptr);
    }
    template <class T, class A> static AsyncTask<> Run(A args) {
        std::any boxed = std::move(args);
        return RunRegistered(typeid(T), ShortTypeName<T>(), &boxed);
    }
    static bool IsRegistered(std::type_index type) { return Registry().count(type) > 0; }

protected:
    void OnCreated() override;

private:
    static AsyncTask<> RunRegistered(std::type_index type, std::string name, const std::any* args);
    static std::map<std::type_index, OperationBase<>*>& Registry();
    static void ResetForNewRun() { Registry().clear(); }
};

} // namespace wf
