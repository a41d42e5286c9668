// The game's content as read from its folder: the config records, the sound clips and the
// continent map, each with the faults found in it.
//
// Reading touches only files and the records it returns, so it may run on a thread of its own:
// `ContentReader` starts it there while the window and its drawing context come up (about half
// of a windowed start), and hands it over when start-up needs it. Checks that need the drawing
// (sprite names) or the registered templates run after, on the main thread.
#pragma once

#include "game/config/ConfigLoader.h"
#include "game/map/data/MapLoader.h"
#include "platform/audio/AudioClipLibrary.h"

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace wf {

struct GameContent {
    std::filesystem::path Folder;
    ConfigLoadResult Configs;
    std::shared_ptr<const AudioClipLibrary> Clips;
    std::vector<std::string> ClipErrors;
    MapLoadResult Map;

    static GameContent Read(const std::filesystem::path& folder);
};

class ContentReader {
public:
    // Starts reading the folder on a thread of its own; where the platform has no threads, the
    // reading happens in Take instead.
    static ContentReader Begin(std::filesystem::path folder);

    // The content, once read (waits for the reading thread). Once only.
    GameContent Take();

private:
    explicit ContentReader(std::future<GameContent> pending) : _pending(std::move(pending)) {}
    std::future<GameContent> _pending;
};

} // namespace wf
