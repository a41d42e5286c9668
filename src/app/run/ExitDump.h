// --dump-state and --dump-ui: the game's state, or the shown UI and the map's tap targets, written
// as JSON when the game stops (a run ended by SIGTERM too: the signal is a quit). A dump that cannot
// be written is a fault of the run.
#pragma once

#include "app/run/RunDriver.h"

#include <filesystem>
#include <string>

namespace wf {

class ExitDump final : public RunDriver {
public:
    // StateDump::Write or UiDump::Write: false with why when the file cannot be written.
    using Writer = bool (*)(const std::filesystem::path& path, std::string& why);

    // what: the dump's name in the log ("state dump", "UI dump").
    ExitDump(std::string what, std::string path, Writer write)
        : _what(std::move(what)), _path(std::move(path)), _write(write) {}

    std::string AtExit() override;

private:
    std::string _what;
    std::string _path;
    Writer _write;
};

} // namespace wf
