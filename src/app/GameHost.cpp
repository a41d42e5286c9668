#include "app/GameHost.h"

#include "app/ContentFolder.h"
#include "app/OldFileMove.h"
#include "framework/modules/WallClock.h"
#include "game/app/AppLoader.h"
#include "game/app/GameScenes.h"
#include "game/app/GameStartup.h"
#include "game/app/SaveTransfer.h"
#include "game/art/AppIconArt.h"
#include "game/autoplay/Autoplayer.h"
#include "game/playtest/GameScriptWorld.h"
#include "game/playtest/StateDump.h"
#include "game/playtest/UiDump.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlDevPanelDriver.h"
#include "platform/backend/sdl/SdlHaptics.h"
#include "platform/backend/sdl/SdlMixerAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/devpanel/DevPanel.h"
#include "platform/devpanel/HeadlessDevPanelDriver.h"
#include "platform/loop/InputScript.h"
#include "platform/loop/ScriptPlayer.h"
#include "platform/services/ConsentRegion.h"
#include "platform/store/DataFolder.h"
#include "platform/store/DataFolderLock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace wf {

namespace {

namespace fs = std::filesystem;

// The log's and the art cache's folders, made when missing; false (said on stderr) when the state
// folder cannot be made, since the log could not be written. The cache folder failing only means
// painting each launch, which the atlas logs.
bool PrepareSideFolders(const UserFolders& folders) {
    std::error_code ec;
    for (const fs::path& folder : {folders.State, folders.Cache}) {
        if (folder.empty()) {
            continue; // no HOME: the data folder check has already stopped the run
        }
        fs::create_directories(folder, ec);
        if (folder == folders.State && !fs::is_directory(folder, ec)) {
            std::fprintf(stderr, "wayfare: cannot create the log folder %s: %s\n", Quoted(folder).c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    return true;
}

// Earlier versions kept the log and the art cache in the data folder: both move to their own
// folders on the first launch that finds them there. Returns what was done, for the log.
// A log named by --log-file is that run's own: the old one is then left for a launch without it.
std::vector<std::string> MoveOldFiles(const UserFolders& folders, const fs::path& logFile, bool logNamed) {
    std::vector<std::string> said;
    const fs::path oldLog = folders.Data / "wayfare.log";
    const fs::path oldCache = folders.Data / GameStartup::ArtCacheFileName;
    for (const std::string& line :
         {logNamed ? std::string() : OldFileMove::Run(oldLog, logFile, OldFileMove::WhenBoth::AppendOld),
          OldFileMove::Run(oldCache, folders.Cache / GameStartup::ArtCacheFileName,
                           OldFileMove::WhenBoth::DropOld)}) {
        if (!line.empty()) {
            said.push_back(line);
        }
    }
    return said;
}

// The window shows the game's icon, painted by the same code as the installed icons.
void ShowIcon(SdlBackend& window) {
    constexpr int Size = 64;
    const std::vector<std::uint8_t> icon = art::AppIconRgba(Size);
    window.SetWindowIcon(Size, icon.data());
}

std::unique_ptr<Backend> MakeBackend(const CommandLine& o, SdlBackend*& window) {
    window = nullptr;
    if (o.Headless) {
        return std::make_unique<HeadlessBackend>(glm::ivec2(o.WindowWidth, o.WindowHeight));
    }
    std::string error;
    SdlBackendOptions options;
    options.Width = o.WindowWidth;
    options.Height = o.WindowHeight;
    options.Fullscreen = o.Fullscreen;
    std::unique_ptr<SdlBackend> sdl = SdlBackend::Create(error, options);
    if (!sdl) {
        std::fprintf(stderr,
                     "wayfare: no display to open a window on (%s); run with --headless, or under xvfb-run "
                     "(xvfb-run -a wayfare)\n",
                     error.c_str());
        return nullptr;
    }
    window = sdl.get();
    if (o.SteadyClock) {
        sdl->SetSteadyFrameSeconds(1.0 / 60.0);
    }
    return sdl;
}

// The sound output and the rumble device of a windowed run, installed for the whole game. A headless
// run opens neither: a silent device and logged vibrations stand in, and so they do when the
// machine has no audio or rumble device.
struct DesktopDevices {
    explicit DesktopDevices(bool windowed) {
        if (!windowed) {
            return;
        }
        std::string why;
        if ((Audio = SdlMixerAudio::Open(why))) {
            AudioScope.emplace(*Audio);
        } else {
            Log::Warning("The game plays without sound: " + why);
        }
        if ((Haptics = SdlHaptics::Open(why))) {
            HapticsScope.emplace(*Haptics);
            Log::Info("Vibrations play on the " + why);
        } else {
            Log::Info("Vibrations are logged: " + why);
        }
    }

    std::unique_ptr<SdlMixerAudio> Audio;
    std::unique_ptr<SdlHaptics> Haptics;
    std::optional<AudioDevice::Installed::Scope> AudioScope; // ends before the device it installed
    std::optional<HapticsDevice::Installed::Scope> HapticsScope;
};

// The developer panel for the backend in use. It stays inert (no input taken, nothing drawn) unless
// the developer switch EnableDevPanel enables it; headless it lays out and takes input unseen, so a
// scripted headless run meets the panel the window would show.
std::unique_ptr<DevPanel> MakeDevPanel(Engine& engine, SdlBackend* window) {
    if (window) {
        return std::make_unique<DevPanel>(std::make_unique<SdlDevPanelDriver>(*window));
    }
    return std::make_unique<DevPanel>(std::make_unique<HeadlessDevPanelDriver>(engine.GetBackend()));
}

// The CPU time the game thread spends on each frame (waiting for the display costs none), from the
// frame after the start-up ones on: loading, the first paint and the launch's camera move would
// otherwise be the worst frame of every run. Apart, the worst frame after the first that shows the
// map: what a player sees stutter, start-up frames included.
class FrameCpuStats {
public:
    static constexpr long long StartUpFrames = 120;

    static double ThreadCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    // The frame the map first showed in: the worst frame after it is reported too.
    void MapShown(long long frame) { _mapFrame = frame; }
    void Add(long long frame, double seconds) {
        if (_mapFrame >= 0 && frame > _mapFrame && seconds > _worstAfterMap) {
            _worstAfterMap = seconds;
            _worstAfterMapFrame = frame;
        }
        if (frame < StartUpFrames) {
            return;
        }
        ++_frames;
        _total += seconds;
        _worst = std::max(_worst, seconds);
    }
    std::string Summary() const {
        if (_frames == 0) {
            return fmt::format("frame stats: no frame after the {} start-up frames; worst after the map "
                               "showed {:.3f} ms (frame {})",
                               StartUpFrames, 1e3 * _worstAfterMap, _worstAfterMapFrame);
        }
        return fmt::format("frame stats: {} frames after the {} start-up frames, game thread CPU per frame "
                           "mean {:.3f} ms, worst {:.3f} ms; worst after the map showed {:.3f} ms (frame {})",
                           _frames, StartUpFrames, 1e3 * _total / double(_frames), 1e3 * _worst,
                           1e3 * _worstAfterMap, _worstAfterMapFrame);
    }

private:
    long long _frames = 0;
    double _total = 0.0;
    double _worst = 0.0;
    long long _mapFrame = -1;
    double _worstAfterMap = 0.0;
    long long _worstAfterMapFrame = -1;
};

using Clock = std::chrono::steady_clock;

// The program's start as near as we can read it: the first of our static initialisers, before
// main and before any of the game's start-up (only the loader's linking of the libraries is
// earlier), so the first-frame figure counts everything a player waits for.
__attribute__((init_priority(101))) const Clock::time_point ProgramStarted = Clock::now();

// Runs frames until quit or a limit (or a script line that cannot be played), feeding scripted
// input and taking the screenshot of the last frame. Returns the number of frames run.
long long PlayFrames(Engine& engine, const CommandLine& o, SdlBackend* window, ScriptPlayer* player,
                     ScriptRecorder* recorder, Autoplayer* autoplayer) {
    GameScriptWorld world;
    long long frame = 0;
    double start = engine.GetBackend().RealTimeSeconds();
    bool shot = false;
    bool mapShown = false;
    FrameCpuStats stats;
    while (!engine.QuitRequested()) {
        if (o.Frames >= 0 && frame >= o.Frames) {
            break;
        }
        if (o.Seconds >= 0.0 && engine.GetBackend().RealTimeSeconds() - start >= o.Seconds) {
            break;
        }
        if (window && !o.Screenshot.empty() && o.Frames >= 0 && frame + 1 == o.Frames) {
            window->RequestScreenshot(o.Screenshot);
            shot = true;
        }
        if (player) {
            player->InjectFor(engine, frame, &world);
            if (player->Failed()) {
                Log::Error("The script stopped: " + player->Error());
                break;
            }
        }
        if (autoplayer) {
            autoplayer->BeforeFrame();
        }
        if (recorder) {
            recorder->SetFrame(frame);
        }
        const double cpuBefore = o.FrameStats ? FrameCpuStats::ThreadCpuSeconds() : 0.0;
        engine.RunFrame();
        if (o.FrameStats) {
            stats.Add(frame, FrameCpuStats::ThreadCpuSeconds() - cpuBefore);
        }
        if (!mapShown && engine.Scenes().ActiveScene().Name() == GameScenes::MainSceneName &&
            !AppLoader::Covers()) {
            // The loader's frames show no map, nor do the main scene's first ones while the loader
            // still hides it: this is the first the player sees it in.
            mapShown = true;
            stats.MapShown(frame);
            const std::chrono::duration<double, std::milli> took = Clock::now() - ProgramStarted;
            Log::Info(
                fmt::format("First frame of the map drawn {:.1f} ms after the program started (frame {})",
                            took.count(), frame));
        }
        ++frame;
    }
    if (o.FrameStats) {
        Log::Info(stats.Summary());
    }
    if (!o.Screenshot.empty() && !shot) {
        if (window) {
            window->RequestScreenshot(o.Screenshot); // quit or time ran out: one more frame to show
            engine.RunFrame();
        } else {
            Log::Warning("No screenshot in headless mode: there is nothing drawn to read back");
        }
    }
    return frame;
}

// Plays a started game to its end, recording the pointer input when asked, and writes the state
// dump when asked; the exit code (1 when a script line could not be played or the dump failed).
int PlayGame(GameStartup& game, const CommandLine& o, SdlBackend* window, ScriptPlayer* player,
             const std::string& logFile, WallClock::Fixed* sessionClock) {
    if (!game.Ok()) {
        std::fprintf(stderr, "wayfare: %s\n", game.Error().c_str());
        return 1;
    }
    game.GetEngine().SetDrawnFrameInterval(o.TimeScale);
    game.GetEngine().SetOverlay(MakeDevPanel(game.GetEngine(), window));
    std::unique_ptr<ScriptRecorder> recorder;
    if (!o.Record.empty()) {
        recorder = std::make_unique<ScriptRecorder>(game.GetEngine(), o.Record);
        if (!recorder->Ok()) {
            return 1;
        }
    }
    std::unique_ptr<Autoplayer> autoplayer;
    if (o.Autoplay) {
        const std::string csv = o.AutoplayCsv.empty()
                                    ? (fs::path(logFile).parent_path() / "autoplay.csv").string()
                                    : o.AutoplayCsv;
        autoplayer = std::make_unique<Autoplayer>(game.GetEngine(), csv);
        if (!autoplayer->Ok()) {
            std::fprintf(stderr, "wayfare: %s\n", autoplayer->Error().c_str());
            return 1;
        }
        autoplayer->QuitAfterReset(o.AutoplayQuitAfterReset);
        if (sessionClock) {
            autoplayer->PlayInSessions(o.AutoplaySessionPlay, o.AutoplaySessionAway, *sessionClock);
            Log::Info(fmt::format("The autoplayer plays sessions of {} min, {} min away between them",
                                  o.AutoplaySessionPlay, o.AutoplaySessionAway));
        }
        Log::Info("The autoplayer plays; its time series goes to " + csv);
    }
    long long frames = PlayFrames(game.GetEngine(), o, window, player, recorder.get(), autoplayer.get());
    if (autoplayer) {
        Log::Info(fmt::format("Autoplay: {} purchases, {} continent resets, {} returns",
                              autoplayer->Purchases(), autoplayer->Resets(), autoplayer->Returns()));
    }
    Log::Info("Wayfare stopping after " + std::to_string(frames) + " frames");
    int exitCode = 0;
    if (player && player->Failed()) {
        std::fprintf(stderr, "wayfare: the script stopped: %s\n", player->Error().c_str());
        exitCode = 1;
    }
    std::string why;
    if (!o.DumpState.empty() && !StateDump::Write(o.DumpState, why)) {
        Log::Error("No state dump in " + o.DumpState + ": " + why);
        std::fprintf(stderr, "wayfare: no state dump in %s: %s\n", o.DumpState.c_str(), why.c_str());
        exitCode = 1;
    }
    if (!o.DumpUi.empty() && !UiDump::Write(o.DumpUi, why)) {
        Log::Error("No UI dump in " + o.DumpUi + ": " + why);
        std::fprintf(stderr, "wayfare: no UI dump in %s: %s\n", o.DumpUi.c_str(), why.c_str());
        exitCode = 1;
    }
    return exitCode;
}

// Seeds the game's one random generator: the flag's seed, else one from the clock. Logged either
// way, so any run can be played again with the same choices.
void SeedRandom(const CommandLine& o) {
    const std::uint64_t seed =
        o.Seed ? *o.Seed
               : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) &
                     0x7fff'ffff'ffffULL;
    Random::Seed(seed);
    Log::Info("Random seed " + std::to_string(seed) + " (repeat this run's choices with --seed " +
              std::to_string(seed) + ")");
}

// --export-save, --import-save and --restore-backup: on the data folder (its lock held), no window.
int RunSaveTool(const CommandLine& o, const fs::path& dataFolder, const fs::path& contentFolder) {
    const GameContent content = GameContent::Read(contentFolder);
    if (!content.Map.Ok()) {
        std::fprintf(stderr, "wayfare: %s\n", content.Map.Error.c_str());
        return 1;
    }
    const SaveToolResult result =
        !o.ExportSave.empty()   ? SaveTransfer::ExportToFile(dataFolder, content, o.ExportSave)
        : !o.ImportSave.empty() ? SaveTransfer::ImportFromFile(dataFolder, content, o.ImportSave)
                                : SaveTransfer::RestoreNewestBackup(dataFolder, content);
    std::fprintf(result.ExitCode == 0 ? stdout : stderr, "wayfare: %s\n", result.Message.c_str());
    return result.ExitCode;
}

} // namespace

int RunGame(const CommandLine& o) {
    DataFolderResult data = DataFolder::Prepare(o.DataDir);
    if (!data.Ok()) {
        std::fprintf(stderr, "wayfare: %s\n", data.Error.c_str());
        return 1;
    }
    // Before anything is opened in the folder: a second game must not even append to the log of the
    // one that is playing there.
    const DataFolderLock lock(data.Path);
    if (!lock.Ok()) {
        std::fprintf(stderr, "wayfare: %s\n", lock.Error().c_str());
        return 1;
    }
    const UserFolders folders = DataFolder::ChooseAll(o.DataDir, DataFolderEnvironment::FromProcess());
    if (!PrepareSideFolders(folders)) {
        return 1;
    }
    const std::string logFile = o.LogFile.empty() ? (folders.State / "wayfare.log").string() : o.LogFile;
    const std::vector<std::string> moved = MoveOldFiles(folders, logFile, !o.LogFile.empty());
    if (!Log::OpenFile(logFile)) {
        return 1;
    }
    for (const std::string& line : moved) {
        Log::Info(line);
    }
    std::string why;
    const fs::path content = ContentFolder::Find(ContentSearch::OfThisProcess(o.ContentDir), why);
    if (content.empty()) {
        std::fprintf(stderr, "wayfare: %s\n", why.c_str());
        return 1;
    }
    if (!o.ExportSave.empty() || !o.ImportSave.empty() || o.RestoreBackup) {
        return RunSaveTool(o, data.Path, content);
    }

    std::unique_ptr<ScriptPlayer> player;
    if (!o.Script.empty()) {
        std::vector<ScriptLine> lines;
        std::string error;
        if (!InputScript::Load(o.Script, lines, error)) {
            std::fprintf(stderr, "wayfare: %s\n", error.c_str());
            return 1;
        }
        player = std::make_unique<ScriptPlayer>(std::move(lines));
        if (!player->Check(GameScriptWorld(), error)) {
            std::fprintf(stderr, "wayfare: %s\n", error.c_str());
            return 1;
        }
    }

    // The content is read while the window and its drawing context start.
    ContentReader reading = ContentReader::Begin(content);
    SdlBackend* window = nullptr;
    std::unique_ptr<Backend> backend = MakeBackend(o, window);
    if (!backend) {
        return 1;
    }
    if (window) {
        ShowIcon(*window);
    }
    Log::Info("Wayfare " WAYFARE_VERSION " starting; data folder " + data.Path.string() + ", log " + logFile +
              ", art cache folder " + folders.Cache.string() + ", content " + content.string());
    SeedRandom(o);

    // Sessions move the game's clock away from the machine's: it starts at the machine's time.
    std::optional<WallClock::Fixed> sessionClock;
    if (o.Autoplay && o.AutoplaySessionPlay > 0.0) {
        sessionClock.emplace(DateTime::Now());
    }
    const DesktopDevices devices(window != nullptr);
    GameStartup game(std::move(backend), data.Path, std::move(reading),
                     folders.Cache / GameStartup::ArtCacheFileName);
    // The advertising SDK starts with the main scene, a few frames from now: it asks for consent
    // where the device's region needs it.
    ConsentRegion::ApplyToThisDevice();
    int exitCode = PlayGame(game, o, window, player.get(), logFile, sessionClock ? &*sessionClock : nullptr);
    if (!game.Stop()) {
        // Said where the player looks, not only in the log: the run's progress is not in the save.
        if (!game.Unsaved().empty()) {
            Log::Error("Not saved: " + game.Unsaved());
            std::fprintf(stderr, "wayfare: not saved: %s\n", game.Unsaved().c_str());
        }
        exitCode = exitCode ? exitCode : 1;
    }
    Log::CloseFile();
    return exitCode;
}

} // namespace wf
