// The game's log: information, warning and error lines, to stderr and to a file in the data folder.
//
// One global log. A line may carry a context, the name of what it is about (code about a scene
// object passes the object's name), which is shown after the text. The log stands below
// everything else in the engine and knows no type of it. A global switch turns all output off (release builds
// do that at start-up unless the developer switches keep it on); sinks added by tests still see every line,
// so the switch never hides a fault from a test.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

enum class LogLevel { Info, Warning, Error };

// One written line, as sinks receive it.
struct LogLine {
    LogLevel Level;
    std::string Text;
    std::string Context; // what the line is about (a scene object's name), empty when none
};

class Log {
public:
    static void Info(std::string_view text, std::string_view context = {});
    static void Warning(std::string_view text, std::string_view context = {});
    static void Error(std::string_view text, std::string_view context = {});
    static void Write(LogLevel level, std::string_view text, std::string_view context = {});

    // The global on/off switch for stderr and file output.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // True in development builds (the WAYFARE_DEV_BUILD compile switch).
    static bool IsDevelopmentBuild();

    // Also write every line to this file (appending); an empty path closes it. Returns false and
    // reports on stderr when the file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // Echo lines to stderr (on by default; tests may turn it off to keep their output short). The
    // console gets them without markup; the file and the sinks keep it.
    static void SetStderr(bool enabled);

    // The text without the rich-text tags lines may carry for the developer's log viewer (<b>, </b>,
    // <i>, </i>, <color=...>, </color>); any other '<' is kept as written.
    static std::string WithoutMarkup(std::string_view text);

    // Extra receivers of every line, whatever the switch says. Returns an id for RemoveSink.
    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects the lines logged while it lives; tests read them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const; // any line containing the text
    int Count(LogLevel level) const;            // lines of that level
    int CountContaining(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _sink;
};

} // namespace wf
