// Formats the game's analytics events and sends them where they may go: after the player's
// consent only, one JSON line per event ({"time", "name", "parameters"}) in the analytics file of
// the data folder, and, when logging is on, the event's lines in the log.
//
// Owns the queue of events tracked while consent is pending and the file, which is written on a
// thread of its own (EventLogWriter), so no frame waits for the disk. Events wait in the queue,
// in order, until the consent comes: a grant writes a "consent" line and then every waiting event,
// so nothing tracked between the start and the player's answer is lost; a refusal drops them and
// everything after, and nothing at all is written. Without a data folder (tests, a start that could
// not make one) events go to the log only.
#pragma once

#include "game/services/ConsentState.h"
#include "platform/services/EventLogWriter.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace wf {

class EventTracker {
public:
    using Parameters = nlohmann::ordered_json;

    // The file in the data folder; the full one is kept once as "analytics.1.jsonl".
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr std::uintmax_t DefaultMaxFileBytes = std::uintmax_t{512} * 1024;
    // Events kept while consent is pending; beyond it the oldest go, with one warning.
    static constexpr std::size_t MaxQueued = 10000;
    // The line written when consent is granted, before any event.
    static constexpr const char* ConsentEventName = "consent";

    struct Settings {
        bool LogEnabled = true;
        std::uintmax_t MaxFileBytes = DefaultMaxFileBytes;
    };

    EventTracker(const std::filesystem::path& dataFolder, Settings settings);

    // Records the event now; it is sent at once when consent is granted, kept until the answer while
    // it is pending, and dropped when it was refused. parameters is a JSON object (keys in order).
    void Track(std::string_view name, Parameters parameters = Parameters::object());
    // The rate-us answer: "rateus_result_managed" when the prompt came by itself, else
    // "rateus_result_self", with one parameter whose key is the answer's text ("4 stars", "closed 2
    // time") and whose value is 1 when the device was online, 0 when not.
    void TrackRateUsResult(const std::string& result, bool online, bool managed);
    // The player's answer (or the stored one). A grant sends the consent line and the queue; a
    // refusal empties the queue. Pending again changes nothing already sent.
    void SetConsent(ConsentState state);

    ConsentState Consent() const { return _consent; }
    std::size_t QueuedCount() const { return _queue.size(); }
    // The analytics file, or null without a data folder.
    const EventLogWriter* File() const { return _file ? &*_file : nullptr; }
    // Waits (at most the writer's drain time) until every line sent so far is in the file.
    bool WaitForWrites() { return !_file || _file->Drain(EventLogWriter::DrainTime); }

private:
    struct Event {
        std::string Time; // UTC, ISO 8601 with milliseconds
        std::string Name;
        Parameters Params;
    };
    static std::string Now();
    void Send(const Event& event);

    Settings _settings;
    std::optional<EventLogWriter> _file;
    std::deque<Event> _queue;
    ConsentState _consent = ConsentState::Pending;
    bool _overflowReported = false;
};

} // namespace wf
