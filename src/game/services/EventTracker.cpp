/*
 * Each event is stamped when tracked, then the consent state decides whether it is sent, queued or
 * dropped. SetConsent is the only place that changes that state and empties the queue. Send is the
 * single way out, to the file and the log, and does not check consent itself, so its callers must.
 */
#include "game/services/EventTracker.h"

#include "platform/core/Log.h"

#include <chrono>
#include <ctime>
#include <fmt/format.h>

namespace wf {

namespace {
constexpr const char* Tag = "[EventTracker]: ";
}

EventTracker::EventTracker(const std::filesystem::path& dataFolder, Settings settings) : _settings(settings) {
    if (!dataFolder.empty()) {
        _file.emplace(dataFolder, FileName, settings.MaxFileBytes);
    }
}

std::string EventTracker::Now() {
    using namespace std::chrono;
    // Seconds and milliseconds come from one clock reading, so they belong together: 1500 ms after
    // the epoch gives 1970-01-01T00:00:01.500Z.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void EventTracker::Track(std::string_view name, Parameters parameters) {
    // Stamped before any waiting, so a queued event keeps the time it happened, not the time it
    // was sent.
    Event event{Now(), std::string(name), std::move(parameters)};
    switch (_consent) {
    case ConsentState::Granted:
        Send(event);
        return;
    case ConsentState::Refused:
        return;
    case ConsentState::Pending:
        // Making room before the push keeps the queue at MaxQueued: event 10001 pushes out the
        // first. The flag is not reset, so the warning comes once per tracker.
        if (_queue.size() == MaxQueued) {
            _queue.pop_front();
            if (!_overflowReported) {
                Log::Warning(std::string(Tag) +
                             "the consent is taking long: the oldest waiting events are dropped");
                _overflowReported = true;
            }
        }
        _queue.push_back(std::move(event));
        return;
    }
}

void EventTracker::TrackRateUsResult(const std::string& result, bool online, bool managed) {
    Parameters parameters = Parameters::object();
    parameters[result] = online ? 1 : 0;
    Track(managed ? "rateus_result_managed" : "rateus_result_self", std::move(parameters));
}

void EventTracker::SetConsent(ConsentState state) {
    // Repeating the current state does nothing; otherwise a second grant would write another
    // consent line.
    if (state == _consent) {
        return;
    }
    _consent = state;
    if (state == ConsentState::Granted) {
        // Carries the time of the grant, so the waiting events written after it have earlier
        // times.
        Send(Event{Now(), ConsentEventName, Parameters{{"state", "granted"}}});
        for (const Event& e : _queue) {
            Send(e);
        }
    }
    if (state != ConsentState::Pending) {
        // After a grant this keeps events from being sent twice; after a refusal it discards them
        // unsent.
        _queue.clear();
    }
}

void EventTracker::Send(const Event& event) {
    // The dump below uses indent -1 to keep the event on one line, and the replace handler
    // substitutes invalid UTF-8 where the default would throw.
    const Parameters line{{"time", event.Time}, {"name", event.Name}, {"parameters", event.Params}};
    if (_file) {
        // A failed write is reported by the file; the game plays on and the log still has the event.
        _file->Append(line.dump(-1, ' ', false, Parameters::error_handler_t::replace));
    }
    if (!_settings.LogEnabled) {
        return;
    }
    Log::Info(Tag + event.Name);
    for (const auto& [key, value] : event.Params.items()) {
        Log::Info(
            fmt::format("\t {} = {}", key, value.is_string() ? value.get<std::string>() : value.dump()));
    }
}

} // namespace wf
