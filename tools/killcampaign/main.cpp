// wayfare-killcampaign: plays the game headless in a child process with a script whose purchases
// earn money, kills it with SIGKILL at a random moment, and checks what the store kept (see
// KillCheck.h); round after round, each on a data folder of its own. A round plays one of three
// games: the tutorial from a fresh start, or from a prepared, nearly complete continent
// (NearlyComplete.h) an area opened for money and the continent reset (then a country and an area
// for free), or a country bought with keys and its areas opened for free and for money. In those,
// some kills fall right after an opening or the reset is reported, in the middle of its frame. The
// kill moments come from a seeded random (the seed is printed, so a failing campaign can be run
// again as it was); the table at the end gives, per game, the kills, the failures, the resets,
// countries and openings the checked stores came after, the progress lost and the time taken.
#include "CampaignChild.h"
#include "KillCheck.h"
#include "NearlyComplete.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fmt/format.h>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace wf::killcampaign;

namespace {

// The games a round can play.
enum class Game { Tutorial, Reset, Country };

struct GameInfo {
    Game Kind;
    const char* Name;
    // Openings and resets its script reports: a kill after a marker picks one of them.
    int Markers;
};
constexpr GameInfo Games[] = {
    {Game::Tutorial, "tutorial", 0}, {Game::Reset, "reset", 4}, {Game::Country, "country", 3}};

struct Campaign {
    int Rounds = 10;
    unsigned long long Seed = 0;
    fs::path Content = "content";
    fs::path Script = "tools/playtest/tutorial.jsonl";
    fs::path ResetScript = "tools/killcampaign/reset.jsonl";
    fs::path CountryScript = "tools/killcampaign/country.jsonl";
    std::string Plays = "tutorial";
    // 4 minutes of play: the tutorial's roads and upgrade, then income with level-ups rare enough
    // that the autosave is what bounds the progress lost.
    long long Frames = 14400;
    // The prepared games: their purchases and the reset, then income for about as long again.
    long long PreparedFrames = 3000;
    int JitterMicros = 1000;          // the kill falls this far past its frame at most
    long long StartUpMicros = 400000; // about the time the game takes to start
    long long RestartFrames = 60;     // frames of the start after the kill
};

// When a round's child is killed.
struct KillMoment {
    long long StartUpMicros = -1; // in start-up, this long after the fork
    long long Lines = 0;          // else after this many report lines ...
    int Marker = 0;               // ... or, above 0, right after the report of this marker
};

// Reads the child's report until the moment or its end, then kills it after a random pause and
// reads the rest. The whole report.
std::string KillAt(pid_t child, int fd, const KillMoment& at, int jitterMicros, std::mt19937_64& random) {
    if (at.StartUpMicros >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(at.StartUpMicros));
        ::kill(child, SIGKILL);
    }
    std::string text;
    long long lines = 0;
    int markers = 0;
    bool killed = at.StartUpMicros >= 0;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == 'M' && (text.empty() || text.back() == '\n')) {
                ++markers;
            }
            if (buffer[i] == '\n') {
                ++lines; // frames, and the trips paid in them: the moment stays random
            }
            text += buffer[i];
        }
        const bool due = at.Marker > 0 ? markers >= at.Marker && text.back() == '\n' : lines >= at.Lines;
        if (!killed && (due || text.ends_with("E\n"))) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, jitterMicros)(random)));
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    if (!killed) {
        ::kill(child, SIGKILL);
    }
    return text;
}

// Starts and stops the game once on a folder in a child of its own; false when it did not start
// and stop cleanly (with the exit code in error).
bool StartAndStopIn(const ChildPlay& play, std::string& error) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        error = "it could not fork";
        return false;
    }
    if (child == 0) {
        StartAndStop(play);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = fmt::format("it did not start and stop cleanly (exit code {})",
                            WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return false;
    }
    return true;
}

// Starts and stops the game once on a killed run's folder and checks the store it leaves.
std::vector<std::string> Restart(const ChildPlay& play, const wf::ContinentSaveData& stored, int keys) {
    std::string error;
    if (!StartAndStopIn(play, error)) {
        return {"the restart: " + error};
    }
    return CheckRestartedStore(play.DataFolder, stored, keys);
}

// The prepared start of a game, made once: a first start of the game, then its record changed.
fs::path PrepareStart(const Campaign& c, const fs::path& work, Game game) {
    const fs::path folder = work / (game == Game::Reset ? "start-reset" : "start-country");
    fs::create_directories(folder);
    std::string error;
    if (!StartAndStopIn({folder, c.Content, {}, 30}, error) ||
        !PrepareNearlyComplete(folder, c.Content,
                               game == Game::Reset ? PreparedStart::Reset : PreparedStart::Country, error)) {
        throw std::runtime_error("the prepared start " + folder.string() + ": " + error);
    }
    return folder;
}

// What a game's rounds came to.
struct Tally {
    int Kills = 0, Failures = 0, InStartUp = 0, Ahead = 0, Ended = 0, AtMarker = 0;
    int Resets = 0, Countries = 0, Areas = 0;          // stores checked after at least one
    int CutResets = 0, CutCountries = 0, CutAreas = 0; // kills inside one
    double WorstLost = 0.0, WorstLostIncome = 0.0, LostSum = 0.0;

    void Add(const KillVerdict& v, bool ended, bool atMarker) {
        ++Kills;
        Failures += v.Ok() ? 0 : 1;
        InStartUp += v.InStartUp ? 1 : 0;
        Ahead += v.StoreAhead ? 1 : 0;
        Ended += ended ? 1 : 0;
        AtMarker += atMarker ? 1 : 0;
        Resets += v.Resets > 0 ? 1 : 0;
        Countries += v.Countries > 0 ? 1 : 0;
        Areas += v.Areas > 0 ? 1 : 0;
        CutResets += v.CutReset ? 1 : 0;
        CutCountries += v.CutCountry ? 1 : 0;
        CutAreas += v.CutArea ? 1 : 0;
        WorstLost = std::max(WorstLost, v.LostSeconds);
        WorstLostIncome = std::max(WorstLostIncome, v.LostIncome);
        LostSum += v.LostSeconds;
    }
};

std::vector<GameInfo> ReadPlays(const std::string& list) {
    std::vector<GameInfo> plays;
    std::istringstream in(list);
    std::string name;
    while (std::getline(in, name, ',')) {
        const auto* game = std::find_if(std::begin(Games), std::end(Games),
                                        [&name](const GameInfo& g) { return name == g.Name; });
        if (game == std::end(Games)) {
            throw std::invalid_argument("--plays: no game \"" + name + "\" (tutorial, reset, country)");
        }
        plays.push_back(*game);
    }
    return plays;
}

int Run(int argc, char** argv) {
    Campaign c;
    c.Seed = std::random_device{}();
    CLI::App app{"Kills the game at random moments of scripted play and checks what its store kept"};
    app.add_option("--rounds", c.Rounds, "kills to make")->check(CLI::PositiveNumber);
    app.add_option("--seed", c.Seed, "seed of the kill moments (default: a random one, printed)");
    app.add_option("--content", c.Content, "the content folder")->check(CLI::ExistingDirectory);
    app.add_option("--plays", c.Plays,
                   "the games the rounds play in turn: tutorial, reset, country (a comma list)");
    app.add_option("--script", c.Script, "the tutorial game's pointer script")->check(CLI::ExistingFile);
    app.add_option("--reset-script", c.ResetScript, "the reset game's script")->check(CLI::ExistingFile);
    app.add_option("--country-script", c.CountryScript, "the country game's script")
        ->check(CLI::ExistingFile);
    app.add_option("--frames", c.Frames, "frames of play in a tutorial round")->check(CLI::PositiveNumber);
    app.add_option("--prepared-frames", c.PreparedFrames, "frames of play in a reset or country round")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    const std::vector<GameInfo> plays = ReadPlays(c.Plays);

    std::printf(
        "killcampaign: %d rounds of %s, seed %llu, %lld frames a tutorial round, %lld a prepared one\n",
        c.Rounds, c.Plays.c_str(), c.Seed, c.Frames, c.PreparedFrames);
    std::fflush(stdout);
    std::mt19937_64 random(c.Seed);
    const fs::path work = fs::temp_directory_path() / fmt::format("wayfare-killcampaign-{}", ::getpid());
    const auto began = std::chrono::steady_clock::now();
    std::map<Game, fs::path> starts;
    for (const GameInfo& game : plays) {
        if (game.Kind != Game::Tutorial && !starts.count(game.Kind)) {
            starts[game.Kind] = PrepareStart(c, work, game.Kind);
        }
    }
    std::map<Game, Tally> tallies;
    int failures = 0;
    for (int round = 0; round < c.Rounds; ++round) {
        const GameInfo& game = plays[size_t(round) % plays.size()];
        const bool prepared = game.Kind != Game::Tutorial;
        const fs::path folder = work / fmt::format("round-{}", round);
        fs::remove_all(folder);
        if (prepared) {
            fs::copy(starts.at(game.Kind), folder, fs::copy_options::recursive);
        } else {
            fs::create_directories(folder);
        }
        const ChildPlay play{folder, c.Content,
                             game.Kind == Game::Tutorial ? c.Script
                             : game.Kind == Game::Reset  ? c.ResetScript
                                                         : c.CountryScript,
                             prepared ? c.PreparedFrames : c.Frames};
        // One kill in ten falls in start-up (the store opened, the first record made), at a moment
        // of its first StartUpMicros; in a prepared game half the others right after one of its
        // openings or its reset is reported; the rest at a frame of play.
        KillMoment at;
        const int choice = std::uniform_int_distribution<int>(0, 19)(random);
        if (choice < 2) {
            at.StartUpMicros = std::uniform_int_distribution<long long>(0, c.StartUpMicros)(random);
        } else if (prepared && choice < 11) {
            at.Marker = std::uniform_int_distribution<int>(1, game.Markers)(random);
        } else {
            at.Lines = std::uniform_int_distribution<long long>(0, play.Frames)(random);
        }
        int report[2];
        if (pipe(report) != 0) {
            std::perror("killcampaign: pipe");
            return 1;
        }
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("killcampaign: fork");
            return 1;
        }
        if (child == 0) {
            close(report[0]);
            PlayAndReport(play, report[1]);
        }
        close(report[1]);
        const std::string text = KillAt(child, report[0], at, c.JitterMicros, random);
        close(report[0]);
        int status = 0;
        waitpid(child, &status, 0);

        PlayReport played;
        std::string error;
        KillVerdict verdict;
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            verdict.Failures.push_back(fmt::format("the child ended by itself (exit code {}) before its kill",
                                                   WIFEXITED(status) ? WEXITSTATUS(status) : -1));
        } else if (!played.Read(text, error)) {
            verdict.Failures.push_back(error);
        } else {
            std::unique_ptr<wf::ContinentSaveData> stored;
            verdict = CheckKilledStore(folder, played, stored);
            if (verdict.Ok() && stored) {
                for (const std::string& failure : Restart({folder, c.Content, play.Script, c.RestartFrames},
                                                          *stored, verdict.StoredKeys)) {
                    verdict.Failures.push_back(failure);
                }
            }
        }
        tallies[game.Kind].Add(verdict, played.Ended, at.Marker > 0);
        if (!verdict.Ok()) {
            ++failures;
            const std::string moment =
                at.StartUpMicros >= 0 ? fmt::format("killed {} us into start-up", at.StartUpMicros)
                : at.Marker > 0
                    ? fmt::format("killed after marker {}, {:.2f} s of play", at.Marker, played.LastSeconds)
                    : fmt::format("killed after {} report lines, {:.2f} s of play", at.Lines,
                                  played.LastSeconds);
            for (const std::string& failure : verdict.Failures) {
                std::printf("round %d (%s, %s): %s\n", round, game.Name, moment.c_str(), failure.c_str());
            }
            std::printf("round %d: its data folder is kept at %s\n", round, folder.c_str());
        } else {
            fs::remove_all(folder);
        }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("killcampaign: %-8s %5s %8s %8s %6s %6s %6s %8s %9s %6s %18s %12s %10s\n", "game", "kills",
                "failures", "start-up", "ended", "ahead", "marker", "resets", "countries", "areas",
                "cut reset/ctry/area", "worst lost", "mean lost");
    for (const auto& [kind, t] : tallies) {
        const auto* info = std::find_if(std::begin(Games), std::end(Games),
                                        [kind = kind](const GameInfo& g) { return g.Kind == kind; });
        std::printf(
            "killcampaign: %-8s %5d %8d %8d %6d %6d %6d %8d %9d %6d %10d/%d/%d %5.2f s %6.0f %8.2f s\n",
            info->Name, t.Kills, t.Failures, t.InStartUp, t.Ended, t.Ahead, t.AtMarker, t.Resets, t.Countries,
            t.Areas, t.CutResets, t.CutCountries, t.CutAreas, t.WorstLost, t.WorstLostIncome,
            t.Kills ? t.LostSum / t.Kills : 0.0);
    }
    std::printf("killcampaign: %d kills, %d failures; %.1f s taken; seed %llu\n", c.Rounds, failures, took,
                c.Seed);
    if (failures == 0) {
        fs::remove_all(work);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

// A folder that cannot be made or removed is reported rather than left to abort().
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "killcampaign: %s\n", e.what());
        return 1;
    }
}
