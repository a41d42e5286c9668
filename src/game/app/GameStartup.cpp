#include "game/app/GameStartup.h"

#include "game/data/MData.h"
#include "game/data/SaveVersion.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include "game/app/SaveTransfer.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreBackups.h"
#endif

namespace wf {

#ifndef __EMSCRIPTEN__
GameStartup::GameStartup(std::unique_ptr<Backend> backend, const std::filesystem::path& dataFolder,
                         const std::filesystem::path& contentFolder)
    : GameStartup(std::move(backend), dataFolder, ContentReader::Begin(contentFolder)) {}

GameStartup::GameStartup(std::unique_ptr<Backend> backend, const std::filesystem::path& dataFolder,
                         ContentReader content, const std::filesystem::path& artCache)
    : GameStartup(std::move(backend), std::make_unique<SqliteKeyValueStore>(dataFolder), dataFolder,
                  std::move(content), artCache) {}
#endif

GameStartup::GameStartup(std::unique_ptr<Backend> backend, std::unique_ptr<KeyValueStore> store,
                         const std::filesystem::path& dataFolder, ContentReader content,
                         const std::filesystem::path& artCache)
    : _store(std::move(store)), _installedStore(std::in_place, *_store),
      _engine(std::make_unique<Engine>(std::move(backend))) {
    if (!_store->OpenError().empty()) {
        _error = "the game stops rather than play progress it cannot save: " + _store->OpenError();
        return;
    }
    // Stopping, not playing read-only: an hour played on a save that is never written is lost at
    // quit without a word, and this older game may misread what a newer one wrote. The player keeps
    // the save as it is and is told to update. A version that does not read is no proof of an older
    // save, so it is left alone the same way.
    const std::string saved = _store->CopyOf(MData::VersionKey).value_or("");
    switch (SaveVersion::Of(saved, WAYFARE_VERSION)) {
    case SaveVersion::Standing::NotNewer:
        break;
    case SaveVersion::Standing::Newer:
        _error = fmt::format("the save {} was written by Wayfare {}, newer than this Wayfare {}; the game "
                             "stops and leaves it as it is: update Wayfare to play on",
                             _store->Where(), saved, WAYFARE_VERSION);
        return;
    case SaveVersion::Standing::Unreadable:
        _error = fmt::format("the save {} names the Wayfare that wrote it as \"{}\", which this Wayfare {} "
                             "cannot read, so it may be newer; the game stops and leaves it as it is: "
                             "update Wayfare to play on",
                             _store->Where(), saved.substr(0, 64), WAYFARE_VERSION);
        return;
    }
    // Both are values of this run: the engine's run began with none.
    MData::SetDataFolder(dataFolder);
    MData::SetAppVersion(WAYFARE_VERSION);
    std::string renderError;
    if (!_render->Start(*_engine, artCache.empty() ? dataFolder / ArtCacheFileName : artCache, renderError)) {
        _error = "cannot draw: " + renderError;
        return;
    }
    GameContent taken = content.Take();
#ifndef __EMSCRIPTEN__
    // A store found damaged was moved aside for an empty one: its newest good backup may take that
    // one's place before anything reads it.
    const CoreConfig* core = taken.Configs.Configs ? taken.Configs.Configs->Core.get() : nullptr;
    _installedStore.reset();
    SaveTransfer::AtDamagedStart(_store, dataFolder, taken, core && core->RollingBackups);
    _installedStore.emplace(*_store);
    if (core && core->RollingBackups) {
        _backups = std::make_unique<StoreBackups>(dataFolder);
    }
#endif
    _scenes = std::make_unique<GameScenes>(*_engine, std::move(taken));
    if (!_scenes->Ok()) {
        _error = _scenes->Error();
        return;
    }
    _scenes->LoadFirstScene();
}

GameStartup::~GameStartup() {
    Stop();
}

bool GameStartup::Stop() {
    if (!_engine) {
        return true;
    }
    _engine->NotifyQuit();
    _scenes.reset();
    _render.reset(); // it observes the engine
    _engine.reset();
    _installedStore.reset();
    // A quit waits for the last flush to be written: a kill right after would lose it otherwise.
    const bool flushed = _store->Flush();
    const bool written = _store->WaitForWrites();
    if (flushed && written) {
        if (_backups) {
            // The last backup of the run, at quit: the newest save is among the backups.
            std::string error;
            if (!_backups->BackUpNow(error)) {
                Log::Error("[StoreBackups]: the backup at quit failed: " + error);
            }
            _backups.reset();
        }
        return true;
    }
    const std::vector<std::string> keys = _store->UnsavedKeys();
    if (keys.empty()) {
        return false; // nothing of this run is at stake (a save that could not be used at all)
    }
    std::string listed;
    for (size_t i = 0; i < keys.size() && i < 6; ++i) {
        listed += (i ? ", " : "") + keys[i];
    }
    if (keys.size() > 6) {
        listed += ", ...";
    }
    const std::string cause = _store->SaveFailure();
    _unsaved = fmt::format("{} changes ({}) were not saved to {}{}; the save holds the game as it was at the "
                           "last save that worked, and what was played since is lost",
                           keys.size(), listed, _store->Where(), cause.empty() ? "" : " (" + cause + ")");
    return false;
}

} // namespace wf
