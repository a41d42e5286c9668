// MBWithLog: a behaviour base with a log.
// Base of every framework behaviour that logs: it fixes the format of the framework's log lines.
//
// A line is "<b>[" + short type name + "]:</b> " followed by the message, logged with the
// behaviour's scene object as context (without context once the object is gone).
#pragma once

#include "platform/scene/Behaviour.h"

#include <fmt/format.h>
#include <string>
#include <string_view>

namespace wf {

class MBWithLog : public Behaviour {
public:
    // The prefix of this behaviour's log lines.
    std::string LogPrefix() const;

    void Log(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;

    // Any value with a text form.
    template <class T> void Log(const T& message) const { Log(std::string_view(fmt::format("{}", message))); }
    template <class T> void LogWarning(const T& message) const {
        LogWarning(std::string_view(fmt::format("{}", message)));
    }
    template <class T> void LogError(const T& message) const {
        LogError(std::string_view(fmt::format("{}", message)));
    }

protected:
    void Write(int level, std::string_view prefix, std::string_view message, const Behaviour* target) const;
};

// Adds log lines about another scene object (ECS systems log about entities).
class MBSystemWithLog : public MBWithLog {
public:
    // "<b>[" + short type name + ", " + target's object name + "]:</b> " + message, with the target's
    // object as context.
    void ELog(std::string_view message, const Behaviour& target) const;
    void ELogWarning(std::string_view message, const Behaviour& target) const;
    void ELogError(std::string_view message, const Behaviour& target) const;

private:
    std::string EntityPrefix(const Behaviour& target) const;
};

} // namespace wf
