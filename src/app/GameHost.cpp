#include "app/GameHost.h"

#include "game/app/GameStartup.h"
#include "game/app/SaveTransfer.h"
#include "game/autoplay/Autoplayer.h"
#include "game/playtest/GameScriptWorld.h"
#include "game/playtest/StateDump.h"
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
#include "platform/services/AdsSdk.h"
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

// The content folder: the flag, else beside the program (an installed build), else the source tree.
fs::path FindContent(const std::string& flag) {
    if (!flag.empty()) {
        return flag;
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path candidate :
             {exe.parent_path() / "content", exe.parent_path().parent_path() / "content"}) {
            if (fs::is_directory(candidate / "config", ec)) {
                return candidate;
            }
        }
    }
    return WAYFARE_CONTENT_DIR;
}

std::unique_ptr<Backend> MakeBackend(const CommandLine& o, SdlBackend*& window) {
    window = nullptr;
    if (o.Headless) {
        return std::make_unique<HeadlessBackend>();
    }
    std::string error;
    SdlBackendOptions options;
    options.Width = o.WindowWidth;
    options.Height = o.WindowHeight;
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
// otherwise be the worst frame of every run.
class FrameCpuStats {
public:
    static constexpr long long StartUpFrames = 120;

    static double ThreadCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    void Add(long long frame, double seconds) {
        if (frame < StartUpFrames) {
            return;
        }
        ++_frames;
        _total += seconds;
        _worst = std::max(_worst, seconds);
    }
    std::string Summary() const {
        if (_frames == 0) {
            return fmt::format("frame stats: no frame after the {} start-up frames", StartUpFrames);
        }
        return fmt::format("frame stats: {} frames after the {} start-up frames, game thread CPU per frame "
                           "mean {:.3f} ms, worst {:.3f} ms",
                           _frames, StartUpFrames, 1e3 * _total / double(_frames), 1e3 * _worst);
    }

private:
    long long _frames = 0;
    double _total = 0.0;
    double _worst = 0.0;
};

using Clock = std::chrono::steady_clock;

// Runs frames until quit or a limit (or a script line that cannot be played), feeding scripted
// input and taking the screenshot of the last frame. Returns the number of frames run.
long long PlayFrames(Engine& engine, const CommandLine& o, SdlBackend* window, ScriptPlayer* player,
                     ScriptRecorder* recorder, Autoplayer* autoplayer, Clock::time_point launched) {
    GameScriptWorld world;
    long long frame = 0;
    double start = engine.GetBackend().RealTimeSeconds();
    bool shot = false;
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
        if (frame == 0) {
            const std::chrono::duration<double, std::milli> took = Clock::now() - launched;
            Log::Info(fmt::format("First frame drawn {:.1f} ms after launch", took.count()));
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
             const std::string& logFile, Clock::time_point launched) {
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
        Log::Info("The autoplayer plays; its time series goes to " + csv);
    }
    long long frames =
        PlayFrames(game.GetEngine(), o, window, player, recorder.get(), autoplayer.get(), launched);
    if (autoplayer) {
        Log::Info(fmt::format("Autoplay: {} purchases, {} continent resets", autoplayer->Purchases(),
                              autoplayer->Resets()));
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
    const Clock::time_point launched = Clock::now();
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
    std::string logFile = o.LogFile.empty() ? (data.Path / "wayfare.log").string() : o.LogFile;
    if (!Log::OpenFile(logFile)) {
        return 1;
    }
    fs::path content = FindContent(o.ContentDir);
    if (!fs::is_directory(content)) {
        std::fprintf(stderr, "wayfare: the content folder %s does not exist (give it with --content)\n",
                     content.string().c_str());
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
    Log::Info("Wayfare starting; data folder " + data.Path.string() + ", content " + content.string());
    SeedRandom(o);

    const DesktopDevices devices(window != nullptr);
    GameStartup game(std::move(backend), data.Path, std::move(reading));
    // The advertising SDK starts with the main scene, a few frames from now: it asks for consent
    // where the device's region needs it.
    const std::string region = ConsentRegion::OfThisDevice();
    AdsSdk::SetConsentApplies(ConsentRegion::Applies(region));
    Log::Info("Device region " + (region.empty() ? std::string("unknown") : region) + "; privacy consent " +
              (ConsentRegion::Applies(region) ? "applies" : "does not apply"));
    int exitCode = PlayGame(game, o, window, player.get(), logFile, launched);
    if (!game.Stop()) {
        exitCode = exitCode ? exitCode : 1;
    }
    Log::CloseFile();
    return exitCode;
}

} // namespace wf
