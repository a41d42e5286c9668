// The browser's program: the page (index.html) loads the build's data into the virtual file
// system, then main starts the game on the page's canvas and hands the frame loop to the browser,
// one engine frame per animation frame. The game lives as long as the page: nothing here is ever
// torn down, the page going away is the end (the store saves on page hide before that). The page
// starts main only while it holds the game's lock, so one tab plays at a time; a tab that loses it
// to another stops here (wayfare_taken_over).
#include "app/web/GameStateJson.h"
#include "framework/core/Manager.h"
#include "framework/modules/JsonRecord.h"
#include "game/app/GameStartup.h"
#include "game/config/CoreConfig.h"
#include "game/data/MData.h"
#include "game/data/SaveCode.h"
#include "game/playtest/UiDump.h"
#include "platform/backend/web/LocalStorageSlots.h"
#include "platform/backend/web/PageClipboard.h"
#include "platform/backend/web/PageNetworkProbe.h"
#include "platform/backend/web/PageVibration.h"
#include "platform/backend/web/WebAudio.h"
#include "platform/backend/web/WebBackend.h"
#include "platform/core/Log.h"
#include "platform/core/ReadWholeFile.h"
#include "platform/services/ConsentRegion.h"
#include "platform/store/SnapshotKeyValueStore.h"

#include <emscripten.h>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace {

// Where --preload-file put the content, and the folder of what the game writes for itself (the
// painted art's cache; the player's store is in the page's storage, not here).
constexpr const char* ContentFolder = "/content";
constexpr const char* DataFolder = "/data";

struct WebGame {
    wf::PageNetworkProbe Network;
    std::optional<wf::NetworkReachability::Scope> NetworkScope;
    std::unique_ptr<wf::WebAudio> Audio;
    std::optional<wf::AudioDevice::Installed::Scope> AudioScope;
    wf::PageVibration Vibration;
    std::optional<wf::HapticsDevice::Installed::Scope> VibrationScope;
    wf::PageClipboard Clipboard;
    wf::LocalStorageSlots Slots;
    wf::SnapshotKeyValueStore* Store = nullptr; // owned by the game
    std::unique_ptr<wf::GameStartup> Game;
    bool MapShown = false;
    bool SaveFailingShown = false;
    bool TakenOver = false; // another tab plays now: this one runs no frame and saves nothing
};

WebGame& Game() {
    static WebGame* game = new WebGame(); // the page's lifetime: never destroyed
    return *game;
}

// clang-format off
EM_JS(void, ShowFailure, (const char* message), {
    if (window.wayfareFailed) {
        window.wayfareFailed(UTF8ToString(message));
    }
});

// Saves refused (the site's storage is full) or landing again: the page's notice follows.
EM_JS(void, ShowSaveFailing, (int failing), {
    if (window.wayfareSaveFailing) {
        window.wayfareSaveFailing(failing !== 0);
    }
});

// The first frame with the map drawn: the page drops its loader, and notes the time.
EM_JS(void, ShowMapDrawn, (), {
    if (window.wayfareMapDrawn) {
        window.wayfareMapDrawn();
    }
});

// The page's reload: the game after an imported save starts again on it.
EM_JS(void, ReloadPage, (), {
    window.location.reload();
});
// clang-format on

// The store keeps the last whole save and every change while the storage refuses, and each later
// flush (the autosave, a purchase, the page hidden) tries again: the player is told meanwhile.
void NoteSaves(WebGame& web) {
    if (!web.TakenOver && web.Store->Failing() != web.SaveFailingShown) {
        web.SaveFailingShown = web.Store->Failing();
        ShowSaveFailing(web.SaveFailingShown ? 1 : 0);
    }
}

// With the content's rolling backups on, the page's storage keeps this many whole snapshots, and an
// unreadable newest one is answered by the newest that reads.
constexpr int KeptGenerations = 4;

int GenerationsToKeep() {
    wf::CoreConfig core;
    const std::filesystem::path file =
        std::filesystem::path(ContentFolder) / "config" / wf::CoreConfig::FileName;
    if (const std::optional<std::vector<std::uint8_t>> bytes = wf::ReadWholeFile(file)) {
        try {
            wf::JsonRecord::FromText(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), core);
        } catch (const wf::JsonReadError&) {
            // The game's own start reports the faulty file and stops; one generation until then.
            return 1;
        }
    }
    return core.RollingBackups ? KeptGenerations : 1;
}

void RunFrame() {
    WebGame& web = Game();
    web.Game->GetEngine().RunFrame();
    NoteSaves(web);
    if (web.Game->GetEngine().QuitRequested()) {
        // A page is not closed by its game: after an import the game quits, and the page starts it
        // again on the imported save.
        web.Store->Flush();
        emscripten_cancel_main_loop();
        ReloadPage();
        return;
    }
    if (!web.MapShown) {
        const wf::MData* data = wf::Managers::Resolve<wf::MData>();
        if (data && data->ContinentLoaded()) {
            web.MapShown = true;
            // As the desktop logs its first frame: the page's clock starts at the navigation.
            wf::Log::Info(fmt::format("First map drawn {:.0f} ms after navigation", emscripten_get_now()));
            ShowMapDrawn();
        }
    }
}

} // namespace

// The page lost its hold on the game to another tab (index.html: the Web Locks API): this tab stops
// at once, frames and saves alike, so the other tab's progress is never written over.
extern "C" EMSCRIPTEN_KEEPALIVE void wayfare_taken_over() {
    WebGame& web = Game();
    if (web.TakenOver || !web.Game) {
        return;
    }
    web.TakenOver = true;
    web.Slots.StopWriting();
    emscripten_pause_main_loop();
    wf::Log::Warning("Another tab took the game over: this tab has stopped and saves nothing more");
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* wayfare_state() {
    static std::string json;
    json = wf::GameStateJson();
    return json.c_str();
}

// The read-only UI query: every shown UI element and tappable map object on the page, as JSON
// (the desktop's --dump-ui), so a test taps a city where the page shows it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wayfare_ui() {
    static std::string json;
    json = wf::UiDump::Capture().dump();
    return json.c_str();
}

int main() {
    WebGame& web = Game();
    web.NetworkScope.emplace(web.Network);
    // Sound starts with the player's first touch of the page (browsers keep it silent till then).
    if ((web.Audio = wf::WebAudio::Open())) {
        web.AudioScope.emplace(*web.Audio);
    } else {
        wf::Log::Warning("The game plays without sound: the browser has no Web Audio");
    }
    if (wf::PageVibration::Available()) {
        web.VibrationScope.emplace(web.Vibration);
    } else {
        wf::Log::Info("Vibrations are logged: the browser cannot vibrate the device");
    }
    std::error_code ec;
    std::filesystem::create_directories(DataFolder, ec);
    std::string error;
    std::unique_ptr<wf::WebBackend> backend = wf::WebBackend::Create(error);
    if (!backend) {
        ShowFailure(("This browser cannot show the game: " + error).c_str());
        return 1;
    }
    wf::WebBackend& page = *backend;
    auto store = std::make_unique<wf::SnapshotKeyValueStore>(web.Slots, "wayfare", GenerationsToKeep());
    web.Store = store.get();
    if (store->RestoredFrom() > 0) {
        // What the player gets back, in the words the settings' import uses.
        wf::ContinentSaveData record;
        try {
            wf::JsonRecord::FromText(store->GetString(wf::MData::ContinentKey(0), ""), record);
            wf::Log::Error("The saved game was damaged; restored its earlier snapshot " +
                           store->GenerationSlot(store->RestoredFrom()) + ": " +
                           wf::SaveSummary::Of(record).Describe());
        } catch (const wf::JsonReadError&) {
            // The game's own reading of the record reports it.
        }
    }
    web.Game = std::make_unique<wf::GameStartup>(std::move(backend), std::move(store), DataFolder,
                                                 wf::ContentReader::Begin(ContentFolder));
    // The page's first language is LANG here (Emscripten's environment): the same rule as on a
    // desktop, a language without a region being asked.
    wf::ConsentRegion::ApplyToThisDevice();
    if (!web.Game->Ok()) {
        wf::Log::Error("The game could not start: " + web.Game->Error());
        ShowFailure(("The game could not start: " + web.Game->Error()).c_str());
        return 1;
    }
    // A hidden page gets no frames and a page being left gets none at all: the game hears of it at
    // once, saves as on a pause, and the store is flushed before the page can go.
    page.SetVisibilityHandler([&web](bool visible) {
        if (web.TakenOver) {
            return;
        }
        web.Game->GetEngine().NotifyPause(!visible);
        if (!visible) {
            web.Store->Flush();
            NoteSaves(web);
        }
    });
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
