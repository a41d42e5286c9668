// An operation: an application-level procedure packaged as a behaviour and run by its type through
// Operations. OperationBase<> takes no argument record; OperationBase<T> takes a record of type T.
#pragma once

#include "framework/core/MBWithLog.h"
#include "platform/async/AsyncTask.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

#include <any>

namespace wf {

template <class T = void> class OperationBase;

template <> class OperationBase<void> : public MBWithLog {
public:
    virtual AsyncTask<> Run() { co_return; }
    virtual AsyncTask<> Run(const std::any& /*args*/) { co_return; }
};

template <class T> class OperationBase : public OperationBase<> {
public:
    // Runs with an empty record.
    AsyncTask<> Run() override { return Run(T{}); }
    // Runs with the record if args holds a T; otherwise logs and does not run.
    AsyncTask<> Run(const std::any& args) override {
        if (const T* record = std::any_cast<T>(&args)) {
            return Run(*record);
        }
        wf::Log::Error("[Operations]: operation " + ShortTypeName(typeid(*this)) +
                       " called with incorrect arguments");
        return CompletedTask();
    }
    virtual AsyncTask<> Run(T /*args*/) { co_return; }
};

} // namespace wf
