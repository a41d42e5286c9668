// Starting the game and ending it: the one way the program and the end-to-end tests bring it up.
//
// Given a backend (a window or headless: the caller chooses) and the player's prepared data folder,
// it opens the SQLite store there (or takes the store the caller opened) and installs it as the player's
// store, makes the engine, the drawing (RenderHost), tells the data manager where the folder is and which
// version runs, reads the content and loads the first scene. It owns all of them; Stop ends them in the
// reverse order: the quit notice, the scenes, the drawing, the engine (whose managers still save while the
// scenes shut down), and last flushes the store and waits
// until it is written.
#pragma once

#include "game/app/GameContent.h"
#include "game/app/GameScenes.h"
#include "game/app/RenderHost.h"
#include "platform/loop/Backend.h"
#include "platform/loop/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerStore.h"
#include "platform/store/StoreBackup.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace wf {

class GameStartup {
public:
    // Starts the game; when it cannot (a save that cannot be used or was written by a newer version,
    // no usable drawing, faulty content), Ok is false and Error says why; nothing is then written to
    // the save. The engine exists either way, until Stop.
    // The player's store is the SQLite file in the data folder (not in the browser build, which has
    // no SQLite: these two are defined only on the desktop).
    GameStartup(std::unique_ptr<Backend> backend, const std::filesystem::path& dataFolder,
                const std::filesystem::path& contentFolder);
    // The same, with the content already being read (begun before the backend, so the reading
    // overlaps the window's start). The painted art is kept in artCache (empty: in the data folder
    // under ArtCacheFileName; the program passes the player's cache folder).
    GameStartup(std::unique_ptr<Backend> backend, const std::filesystem::path& dataFolder,
                ContentReader content, const std::filesystem::path& artCache = {});
    // The player's store is the given one (the browser's page storage: there is no SQLite there).
    GameStartup(std::unique_ptr<Backend> backend, std::unique_ptr<KeyValueStore> store,
                const std::filesystem::path& dataFolder, ContentReader content,
                const std::filesystem::path& artCache = {});
    ~GameStartup();
    GameStartup(const GameStartup&) = delete;
    GameStartup& operator=(const GameStartup&) = delete;

    // The painted art atlas is kept under this name (in the data folder unless another file is
    // given), so a launch of the same build reads it instead of painting it again.
    static constexpr const char* ArtCacheFileName = "art_atlas.cache";

    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

    Engine& GetEngine() { return *_engine; }
    RenderHost& Render() { return *_render; }

    // Ends the run as a quit does, flushes the store (one more try for saves that were failing) and
    // waits until it is written; false when something is left unsaved, and Unsaved then says
    // plainly what. Once only: later calls (and the destructor) do nothing, and only Ok, Error and
    // Unsaved are left to ask.
    bool Stop();
    // What the last flush at Stop could not save ("3 changes (CD[0], Keys, ...) were not saved to
    // ... (database or disk is full); ..."), or empty.
    const std::string& Unsaved() const { return _unsaved; }

private:
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<IStoreBackup> _backups; // the desktop's rolling backups, when switched on
    std::optional<PlayerStore::Scope> _installedStore;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<RenderHost> _render = std::make_unique<RenderHost>();
    std::unique_ptr<GameScenes> _scenes;
    std::string _error;
    std::string _unsaved;
};

} // namespace wf
