#include "app/GameHost.h"

#include "app/ContentFolder.h"
#include "app/OldFileMove.h"
#include "app/run/AutoplayRun.h"
#include "app/run/ExitDump.h"
#include "app/run/FirstMapFrame.h"
#include "app/run/FrameCpuStats.h"
#include "app/run/FrameLimit.h"
#include "app/run/InputRecording.h"
#include "app/run/LastFrameScreenshot.h"
#include "app/run/RunDriver.h"
#include "app/run/ScriptPlayback.h"
#include "framework/modules/WallClock.h"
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

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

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

// A fault the player must hear of, said once: an error in the log, whose echo goes to stderr; on
// stderr alone when the log is switched off (a release build), where it would otherwise be lost.
void SayFault(const std::string& text) {
    Log::Error(text);
    if (!Log::Enabled() && !text.empty()) {
        std::string said = text;
        said[0] = char(std::tolower(static_cast<unsigned char>(said[0])));
        std::fprintf(stderr, "wayfare: %s\n", said.c_str());
    }
}

// What the run's drivers are made from beside the started game: the command line, and what the
// program prepared before the game started.
struct RunSetup {
    RunSetup(const CommandLine& options, std::string logFile)
        : Options(options), LogFile(std::move(logFile)) {}

    const CommandLine& Options;
    SdlBackend* Window = nullptr;             // null when headless
    std::optional<ScriptPlayer> Script;       // loaded and checked before the window opened
    std::string LogFile;                      // the autoplayer's record goes beside it unless named
    WallClock::Fixed* SessionClock = nullptr; // the autoplayer's sessions move it; null for one session
};

using RunDrivers = std::vector<std::unique_ptr<RunDriver>>;

// The autoplayer as the command line sets it up; null (said on stderr) when its record cannot be
// written.
std::unique_ptr<Autoplayer> StartAutoplayer(Engine& engine, const RunSetup& setup) {
    const CommandLine& o = setup.Options;
    const std::string csv = o.AutoplayCsv.empty()
                                ? (fs::path(setup.LogFile).parent_path() / "autoplay.csv").string()
                                : o.AutoplayCsv;
    auto autoplayer = std::make_unique<Autoplayer>(engine, csv);
    if (!autoplayer->Ok()) {
        std::fprintf(stderr, "wayfare: %s\n", autoplayer->Error().c_str());
        return nullptr;
    }
    autoplayer->QuitAfterReset(o.AutoplayQuitAfterReset);
    if (setup.SessionClock) {
        autoplayer->PlayInSessions(o.AutoplaySessionPlay, o.AutoplaySessionAway, *setup.SessionClock);
        Log::Info(fmt::format("The autoplayer plays sessions of {} min, {} min away between them",
                              o.AutoplaySessionPlay, o.AutoplaySessionAway));
    }
    Log::Info("The autoplayer plays; its time series goes to " + csv);
    return autoplayer;
}

// The drivers the command line asks for, once, in the order they act before a frame (RunDriver.h:
// after it and at the end, the other way round). False when one cannot start (it said why).
bool MakeRunDrivers(Engine& engine, RunSetup& setup, RunDrivers& drivers) {
    const CommandLine& o = setup.Options;
    // The limit first: past it no other driver acts on the frame.
    drivers.push_back(std::make_unique<FrameLimit>(engine.GetBackend(), o.Frames, o.Seconds));
    // At exit, the state is written before the UI (the other way round in the list).
    if (!o.DumpUi.empty()) {
        drivers.push_back(std::make_unique<ExitDump>("UI dump", o.DumpUi, &UiDump::Write));
    }
    if (!o.DumpState.empty()) {
        drivers.push_back(std::make_unique<ExitDump>("state dump", o.DumpState, &StateDump::Write));
    }
    if (setup.Script) {
        drivers.push_back(std::make_unique<ScriptPlayback>(engine, std::move(*setup.Script)));
    }
    // A recording that cannot be written stops the run before the autoplayer opens its record; in
    // the list the autoplayer still acts first.
    std::unique_ptr<InputRecording> recording;
    if (!o.Record.empty()) {
        recording = std::make_unique<InputRecording>(engine, o.Record);
        if (!recording->Ok()) {
            return false;
        }
    }
    if (o.Autoplay) {
        std::unique_ptr<Autoplayer> autoplayer = StartAutoplayer(engine, setup);
        if (!autoplayer) {
            return false;
        }
        drivers.push_back(std::make_unique<AutoplayRun>(std::move(autoplayer)));
    }
    if (recording) {
        drivers.push_back(std::move(recording));
    }
    if (!o.Screenshot.empty()) {
        drivers.push_back(
            std::make_unique<LastFrameScreenshot>(engine, setup.Window, o.Screenshot, o.Frames));
    }
    auto firstMap = std::make_unique<FirstMapFrame>(engine);
    const FirstMapFrame& shown = *firstMap;
    drivers.push_back(std::move(firstMap));
    if (o.FrameStats) {
        drivers.push_back(std::make_unique<FrameCpuStats>(shown));
    }
    return true;
}

// How the frames ended: how many ran, and the driver that ended the run (null on quit).
struct RunEnd {
    long long Frames = 0;
    const RunDriver* EndedBy = nullptr;
};

// Runs frames until quit or a driver ends the run, walking the drivers around each frame.
RunEnd PlayFrames(Engine& engine, const RunDrivers& drivers) {
    RunEnd end;
    for (; !engine.QuitRequested(); ++end.Frames) {
        for (const std::unique_ptr<RunDriver>& driver : drivers) {
            if (!driver->BeforeFrame(end.Frames)) {
                end.EndedBy = driver.get();
                return end;
            }
        }
        engine.RunFrame();
        for (auto driver = drivers.rbegin(); driver != drivers.rend(); ++driver) {
            (*driver)->AfterFrame(end.Frames);
        }
    }
    return end;
}

// Plays a started game to its end with the drivers the command line asks for; the exit code (1
// when one could not start, a script line could not be played or a dump failed).
int PlayGame(GameStartup& game, RunSetup& setup) {
    if (!game.Ok()) {
        std::fprintf(stderr, "wayfare: %s\n", game.Error().c_str());
        return 1;
    }
    Engine& engine = game.GetEngine();
    engine.SetDrawnFrameInterval(setup.Options.TimeScale);
    engine.SetOverlay(MakeDevPanel(engine, setup.Window));
    RunDrivers drivers;
    if (!MakeRunDrivers(engine, setup, drivers)) {
        return 1;
    }
    const RunEnd end = PlayFrames(engine, drivers);
    int exitCode = 0;
    const std::string reason = end.EndedBy ? end.EndedBy->StopReason() : std::string();
    if (!reason.empty()) {
        SayFault(reason);
        exitCode = 1;
    }
    for (auto driver = drivers.rbegin(); driver != drivers.rend(); ++driver) {
        (*driver)->AfterRun(end.Frames);
    }
    Log::Info("Wayfare stopping after " + std::to_string(end.Frames) + " frames");
    for (auto driver = drivers.rbegin(); driver != drivers.rend(); ++driver) {
        const std::string fault = (*driver)->AtExit();
        if (!fault.empty()) {
            SayFault(fault);
            exitCode = 1;
        }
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

    RunSetup setup(o, logFile);
    if (!o.Script.empty()) {
        std::vector<ScriptLine> lines;
        std::string error;
        if (!InputScript::Load(o.Script, lines, error)) {
            std::fprintf(stderr, "wayfare: %s\n", error.c_str());
            return 1;
        }
        setup.Script.emplace(std::move(lines));
        if (!setup.Script->Check(GameScriptWorld(), error)) {
            std::fprintf(stderr, "wayfare: %s\n", error.c_str());
            return 1;
        }
    }

    // The content is read while the window and its drawing context start.
    ContentReader reading = ContentReader::Begin(content);
    std::unique_ptr<Backend> backend = MakeBackend(o, setup.Window);
    if (!backend) {
        return 1;
    }
    if (setup.Window) {
        ShowIcon(*setup.Window);
    }
    Log::Info("Wayfare " WAYFARE_VERSION " starting; data folder " + data.Path.string() + ", log " + logFile +
              ", art cache folder " + folders.Cache.string() + ", content " + content.string());
    SeedRandom(o);

    // Sessions move the game's clock away from the machine's: it starts at the machine's time.
    std::optional<WallClock::Fixed> sessionClock;
    if (o.Autoplay && o.AutoplaySessionPlay > 0.0) {
        setup.SessionClock = &sessionClock.emplace(DateTime::Now());
    }
    const DesktopDevices devices(setup.Window != nullptr);
    GameStartup game(std::move(backend), data.Path, std::move(reading),
                     folders.Cache / GameStartup::ArtCacheFileName);
    // The advertising SDK starts with the main scene, a few frames from now: it asks for consent
    // where the device's region needs it.
    ConsentRegion::ApplyToThisDevice();
    int exitCode = PlayGame(game, setup);
    if (!game.Stop()) {
        // Said where the player looks, not only in the log: the run's progress is not in the save.
        if (!game.Unsaved().empty()) {
            SayFault("Not saved: " + game.Unsaved());
        }
        exitCode = exitCode ? exitCode : 1;
    }
    Log::CloseFile();
    return exitCode;
}

} // namespace wf
