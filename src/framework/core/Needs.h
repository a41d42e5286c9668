// Needs<I>: a service that a part uses when it is there, resolved at each use and reported once
// per absence.
//
// I is an interface a part built above provides, or a manager. Get() resolves it now; the first
// time it finds nothing after having found it (or ever) the owner logs, at the level given,
// "<I> is not available: <consequence>". A service that comes back and goes again is reported
// again. Nothing is kept between calls, so a provider that went is never reached.
//
// A part that is not built in every game (a popup, the car world, analytics, haptics) is needed at
// LogLevel::Info: a normal run without it is no error.
#pragma once

#include "framework/core/Manager.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

#include <string>
#include <utility>

namespace wf {

template <class I> class Needs {
public:
    Needs(const MBWithLog& owner, LogLevel level, std::string consequence)
        : _owner(owner), _level(level), _consequence(std::move(consequence)) {}
    Needs(const Needs&) = delete;
    Needs& operator=(const Needs&) = delete;

    // The service now, or null (reported when it is a new absence).
    I* Get() const {
        I* service = Managers::Resolve<I>();
        if (service) {
            _reported = false;
        } else if (!_reported) {
            _reported = true;
            Report();
        }
        return service;
    }

private:
    void Report() const {
        const std::string line = ShortTypeName<I>() + " is not available: " + _consequence;
        switch (_level) {
        case LogLevel::Info:
            _owner.Log(line);
            return;
        case LogLevel::Warning:
            _owner.LogWarning(line);
            return;
        case LogLevel::Error:
            _owner.LogError(line);
            return;
        }
    }

    const MBWithLog& _owner;
    LogLevel _level;
    std::string _consequence;
    mutable bool _reported = false;
};

} // namespace wf
