/*
 * Reads configs, clips and map from one folder into a single record, on a thread of its own or,
 * when none can be had, inside Take on the caller's thread.
 */
#include "game/app/GameContent.h"

#include <system_error>

namespace wf {

namespace {
constexpr const char* ContinentFile = "map/continent_0.json";
constexpr const char* SoundsFolder = "sounds";
} // namespace

GameContent GameContent::Read(const std::filesystem::path& folder) {
    GameContent content;
    content.Folder = folder;
    content.Configs = ConfigLoader::LoadDirectory(folder / "config");
    content.Clips = std::make_shared<const AudioClipLibrary>(
        AudioClipLibrary::LoadFolder(folder / SoundsFolder, content.ClipErrors));
    content.Map = MapLoader::LoadFile((folder / ContinentFile).string());
    return content;
}

ContentReader ContentReader::Begin(std::filesystem::path folder) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return ContentReader(std::async(std::launch::deferred, GameContent::Read, std::move(folder)));
#else
    try {
        // The folder is copied, not moved, because the fallback below still needs it when no
        // thread can be started.
        return ContentReader(std::async(std::launch::async, GameContent::Read, folder));
    } catch (const std::system_error&) {
        return ContentReader(std::async(std::launch::deferred, GameContent::Read, std::move(folder)));
    }
#endif
}

GameContent ContentReader::Take() {
    // get() empties the future, and rethrows here an exception that the reading threw.
    return _pending.get();
}

} // namespace wf
