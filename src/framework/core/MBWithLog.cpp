/*
 * Every log method picks a level and a prefix and ends in Write, which joins the text, chooses the
 * context object and hands the line to the platform log. The plain methods describe the behaviour
 * itself, the entity ones another behaviour.
 */
#include "framework/core/MBWithLog.h"

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/scene/SceneObject.h"

#include <typeinfo>

namespace wf {

// typeid on the dereferenced object gives its dynamic type, so a derived behaviour logs under its
// own name without overriding anything.
std::string MBWithLog::LogPrefix() const {
    return "<b>[" + ShortTypeName(typeid(*this)) + "]:</b> ";
}

void MBWithLog::Write(int level, std::string_view prefix, std::string_view message,
                      const Behaviour* target) const {
    // The message is an argument, not the format string, so braces in it are printed as they are.
    std::string text = fmt::format("{}{}", prefix, message);
    // The context is dropped once the object is gone (logging from a destroyed behaviour's last hook).
    const std::string_view context =
        target && !target->IsDestroyed() ? std::string_view(target->Object().Name()) : std::string_view();
    wf::Log::Write(static_cast<LogLevel>(level), text, context);
}

void MBWithLog::Log(std::string_view message) const {
    Write(int(LogLevel::Info), LogPrefix(), message, this);
}
void MBWithLog::LogWarning(std::string_view message) const {
    Write(int(LogLevel::Warning), LogPrefix(), message, this);
}
void MBWithLog::LogError(std::string_view message) const {
    Write(int(LogLevel::Error), LogPrefix(), message, this);
}

std::string MBSystemWithLog::EntityPrefix(const Behaviour& target) const {
    return "<b>[" + ShortTypeName(typeid(*this)) + ", " + target.Object().Name() + "]:</b> ";
}

// Passes the target instead of this, so the context and its destroyed check concern the entity,
// while the prefix still names the logging system.
void MBSystemWithLog::ELog(std::string_view message, const Behaviour& target) const {
    Write(int(LogLevel::Info), EntityPrefix(target), message, &target);
}
void MBSystemWithLog::ELogWarning(std::string_view message, const Behaviour& target) const {
    Write(int(LogLevel::Warning), EntityPrefix(target), message, &target);
}
void MBSystemWithLog::ELogError(std::string_view message, const Behaviour& target) const {
    Write(int(LogLevel::Error), EntityPrefix(target), message, &target);
}

} // namespace wf
