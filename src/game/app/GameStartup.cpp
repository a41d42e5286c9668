#include "game/app/GameStartup.h"

#include "game/data/MData.h"
#include "game/data/SaveVersion.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <string>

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
                         ContentReader content)
    : GameStartup(std::move(backend), std::make_unique<SqliteKeyValueStore>(dataFolder), dataFolder,
                  std::move(content)) {}
#endif

GameStartup::GameStartup(std::unique_ptr<Backend> backend, std::unique_ptr<KeyValueStore> store,
                         const std::filesystem::path& dataFolder, ContentReader content)
    : _store(std::move(store)), _installedStore(std::in_place, *_store),
      _engine(std::make_unique<Engine>(std::move(backend))) {
    if (!_store->OpenError().empty()) {
        _error = "the game stops rather than play progress it cannot save: " + _store->OpenError();
        return;
    }
    // Stopping, not playing read-only: an hour played on a save that is never written is lost at
    // quit without a word, and this older game may misread what a newer one wrote. The player keeps
    // the save as it is and is told to update.
    if (const std::string saved = _store->GetString(MData::VersionKey, "");
        SaveVersion::IsNewer(saved, WAYFARE_VERSION)) {
        _error = fmt::format("the save {} was written by Wayfare {}, newer than this Wayfare {}; the game "
                             "stops and leaves it as it is: update Wayfare to play on",
                             _store->Where(), saved, WAYFARE_VERSION);
        return;
    }
    // Both are values of this run: the engine's run began with none.
    MData::SetDataFolder(dataFolder);
    MData::SetAppVersion(WAYFARE_VERSION);
    std::string renderError;
    if (!_render->Start(*_engine, dataFolder / ArtCacheFileName, renderError)) {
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
    if (_backups && flushed && written) {
        // The last backup of the run, at quit: the newest save is among the backups.
        std::string error;
        if (!_backups->BackUpNow(error)) {
            Log::Error("[StoreBackups]: the backup at quit failed: " + error);
        }
        _backups.reset();
    }
    return flushed && written;
}

} // namespace wf
