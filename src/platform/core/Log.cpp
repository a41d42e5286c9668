/*
 * Sends each log line to the registered sinks, then to stderr and an optional file. Info, Warning
 * and Error all go through Write, which reads the one shared state that the setters, OpenFile and
 * AddSink change. LogCapture is itself a sink, registered for as long as the object lives, and
 * answers its queries from the lines it has collected.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace wf {
namespace {

struct LogState {
    bool enabled = true;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

// Built on first use, so a line logged during static initialisation still finds its state.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "I";
    case LogLevel::Warning:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}

} // namespace

void Log::Info(std::string_view text, std::string_view context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, std::string_view context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, std::string_view context) {
    Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, std::string_view context) {
    LogState& s = State();
    LogLine line{level, std::string(text), std::string(context)};
    // Copy: a sink may remove itself (a capture ending) while we walk them.
    auto sinks = s.sinks;
    // Sinks run in the order they were added. One removed during this walk may still get this
    // line, and one added gets only later lines.
    for (auto& [id, sink] : sinks) {
        sink(line);
    }
    // The sinks have already run, so disabling the log silences stderr and the file but not a
    // LogCapture.
    if (!s.enabled) {
        return;
    }
    std::string out = std::string("[") + LevelTag(level) + "] " + line.Text;
    if (!line.Context.empty()) {
        out += " (" + line.Context + ")";
    }
    out += '\n';
    if (s.toStderr) {
        std::fputs(WithoutMarkup(out).c_str(), stderr);
    }
    if (s.file) {
        std::fputs(out.c_str(), s.file);
        // Flushed per line, so the last lines are in the file even if the program aborts.
        std::fflush(s.file);
    }
}

std::string Log::WithoutMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t tag = 0;
        for (std::string_view whole : {"<b>", "</b>", "<i>", "</i>", "</color>"}) {
            if (text.substr(i, whole.size()) == whole) {
                tag = whole.size();
            }
        }
        // The tag runs through its '>': "<color=red>hi" gives end 10 and tag 11, leaving "hi".
        // Without a '>' the tag stays 0 and the text is copied as it stands.
        if (tag == 0 && text.substr(i, 7) == "<color=") {
            const std::size_t end = text.find('>', i);
            tag = end == std::string_view::npos ? 0 : end + 1 - i;
        }
        if (tag > 0) {
            i += tag;
        } else {
            out += text[i++];
        }
    }
    return out;
}

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::Enabled() {
    return State().enabled;
}

bool Log::IsDevelopmentBuild() {
#ifdef WAYFARE_DEV_BUILD
    return true;
#else
    return false;
#endif
}

// The previous file is closed first, even when the new one fails to open. An empty path means no
// file and counts as success; an existing file is appended to.
bool Log::OpenFile(const std::string& path) {
    CloseFile();
    if (path.empty()) {
        return true;
    }
    State().file = std::fopen(path.c_str(), "a");
    if (!State().file) {
        std::fprintf(stderr, "[E] Could not open the log file %s\n", path.c_str());
        return false;
    }
    return true;
}

void Log::CloseFile() {
    if (State().file) {
        std::fclose(State().file);
        State().file = nullptr;
    }
}

void Log::SetStderr(bool enabled) {
    State().toStderr = enabled;
}

int Log::AddSink(Sink sink) {
    // Ids are not reused, so removing an already removed id does nothing.
    int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

// The sink holds this object's address, so the destructor must remove it before the object goes.
LogCapture::LogCapture() : _sink(Log::AddSink([this](const LogLine& line) { _lines.push_back(line); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
}

bool LogCapture::Contains(std::string_view text) const {
    return CountContaining(text) > 0;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : _lines) {
        n += l.Level == level ? 1 : 0;
    }
    return n;
}

// Searches only the text, not the context; an empty search matches every line.
int LogCapture::CountContaining(std::string_view text) const {
    int n = 0;
    for (const auto& l : _lines) {
        n += l.Text.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

} // namespace wf
