// wayfare-killcampaign: plays the game headless in a child process with a script whose roads and
// upgrade earn money, kills it with SIGKILL at a random moment, and checks what the store kept
// (see KillCheck.h); round after round, each on a fresh data folder. The kill moments come from a
// seeded random (the seed is printed, so a failing campaign can be run again as it was); the
// figures at the end give the kills, the failures, the progress lost and the time taken.
#include "CampaignChild.h"
#include "KillCheck.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fmt/format.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace wf::killcampaign;

namespace {

struct Campaign {
    int Rounds = 10;
    unsigned long long Seed = 0;
    fs::path Content = "content";
    fs::path Script = "tools/playtest/tutorial.jsonl";
    // 4 minutes of play: the tutorial's roads and upgrade, then income with level-ups rare enough
    // that the autosave is what bounds the progress lost.
    long long Frames = 14400;
    int JitterMicros = 1000;          // the kill falls this far past its frame at most
    long long StartUpMicros = 400000; // about the time the game takes to start
    long long RestartFrames = 60;     // frames of the start after the kill
};

// Reads the child's report until `until` lines are in or it ends, then kills it after a
// random pause and reads the rest. The whole report.
// Below 0, `until` is a kill in start-up instead: -until microseconds after the fork.
std::string KillAt(pid_t child, int fd, long long until, int jitterMicros, std::mt19937_64& random) {
    if (until < 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(-until));
        ::kill(child, SIGKILL);
    }
    std::string text;
    long long lines = 0;
    bool killed = until < 0;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                ++lines; // frames, and the trips paid in them: the moment stays random
            }
            text += buffer[i];
        }
        if (!killed && (lines >= until || text.ends_with("E\n"))) {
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

// Starts and stops the game once on a killed run's folder in a child of its own and checks the
// store it leaves.
std::vector<std::string> Restart(const ChildPlay& play, const wf::ContinentSaveData& stored) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        return {"the restart could not fork"};
    }
    if (child == 0) {
        StartAndStop(play);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {fmt::format("the restart did not start and stop cleanly (exit code {})",
                            WIFEXITED(status) ? WEXITSTATUS(status) : -1)};
    }
    return CheckRestartedStore(play.DataFolder, stored);
}

int Run(int argc, char** argv) {
    Campaign c;
    c.Seed = std::random_device{}();
    CLI::App app{"Kills the game at random moments of scripted play and checks what its store kept"};
    app.add_option("--rounds", c.Rounds, "kills to make")->check(CLI::PositiveNumber);
    app.add_option("--seed", c.Seed, "seed of the kill moments (default: a random one, printed)");
    app.add_option("--content", c.Content, "the content folder")->check(CLI::ExistingDirectory);
    app.add_option("--script", c.Script, "the pointer script played")->check(CLI::ExistingFile);
    app.add_option("--frames", c.Frames, "frames of play in a round")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    std::printf("killcampaign: %d rounds, seed %llu, %lld frames a round\n", c.Rounds, c.Seed, c.Frames);
    std::fflush(stdout);
    std::mt19937_64 random(c.Seed);
    const fs::path work = fs::temp_directory_path() / fmt::format("wayfare-killcampaign-{}", ::getpid());
    const auto began = std::chrono::steady_clock::now();
    int failures = 0;
    int inStartUp = 0;
    int ahead = 0;
    int ended = 0;
    double worstLost = 0.0;
    double worstLostIncome = 0.0;
    double lostSum = 0.0;
    for (int round = 0; round < c.Rounds; ++round) {
        const fs::path folder = work / fmt::format("round-{}", round);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // One kill in ten falls in start-up (the store opened, the first record made), at a moment
        // of its first StartUpMicros; the others at a frame of play.
        const bool startUpKill = std::uniform_int_distribution<int>(0, 9)(random) == 0;
        const long long until = startUpKill
                                    ? -std::uniform_int_distribution<long long>(0, c.StartUpMicros)(random)
                                    : std::uniform_int_distribution<long long>(0, c.Frames)(random);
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
            PlayAndReport({folder, c.Content, c.Script, c.Frames}, report[1]);
        }
        close(report[1]);
        const std::string text = KillAt(child, report[0], until, c.JitterMicros, random);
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
                for (const std::string& failure :
                     Restart({folder, c.Content, c.Script, c.RestartFrames}, *stored)) {
                    verdict.Failures.push_back(failure);
                }
            }
        }
        inStartUp += verdict.InStartUp ? 1 : 0;
        ahead += verdict.StoreAhead ? 1 : 0;
        ended += played.Ended ? 1 : 0;
        lostSum += verdict.LostSeconds;
        worstLost = std::max(worstLost, verdict.LostSeconds);
        worstLostIncome = std::max(worstLostIncome, verdict.LostIncome);
        if (!verdict.Ok()) {
            ++failures;
            const std::string moment = until < 0
                                           ? fmt::format("killed {} us into start-up", -until)
                                           : fmt::format("killed after {} report lines, {:.2f} s of play",
                                                         until, played.LastSeconds);
            for (const std::string& failure : verdict.Failures) {
                std::printf("round %d (%s): %s\n", round, moment.c_str(), failure.c_str());
            }
            std::printf("round %d: its data folder is kept at %s\n", round, folder.c_str());
        } else {
            fs::remove_all(folder);
        }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("killcampaign: %d kills (%d in start-up, %d after the last frame, %d with a purchase of the "
                "cut-short frame stored), %d failures; progress lost: worst %.2f s of trip pay (%.2f money), "
                "mean %.2f s; %.1f s taken; seed %llu\n",
                c.Rounds, inStartUp, ended, ahead, failures, worstLost, worstLostIncome,
                c.Rounds ? lostSum / c.Rounds : 0.0, took, c.Seed);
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
