// The checking side of the kill campaign: what a killed run's report says it earned and owned, and
// whether the store it left keeps that, within the rules a crash must keep:
//   - the SQLite file passes PRAGMA integrity_check and the continent record parses;
//   - no purchase is lost: what the store owns is what the run owned at its last reported frame, or
//     a purchase of the frame the kill cut short (a purchase flushes within its frame);
//   - none is paid twice or for nothing: the stored money plus what the owned things cost equals
//     the start money plus the pay of the trips up to one moment of the run;
//   - the trips after that moment (the progress lost) began at most the autosave's 30 seconds
//     before the kill.
// What the owned things cost comes from the run, at the game's prices, each frame; the start money
// is the first frame's money plus what it owned.
#pragma once

#include "game/data/ContinentSaveData.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace wf::killcampaign {

// A hash of what the player owns in a record (roads, grades, stat levels, open areas and countries),
// money, experience and levels aside.
size_t OwnedHash(const ContinentSaveData& record);

// What a killed child reported, read from its lines.
struct PlayReport {
    struct Pay {
        double Seconds;
        double Amount;
    };
    struct Frame {
        double Seconds;
        double Money;
        size_t Owned;
        double Price;      // of what is owned
        size_t PaysBefore; // trips paid by the end of the frame
    };
    std::vector<Pay> Pays;
    std::vector<Frame> Frames;
    long long StartUpFrames = 0;
    bool Ended = false; // it played every frame and waited
    double LastSeconds = 0.0;

    // Reads the lines; false (with the line in error) on one it does not know.
    bool Read(const std::string& text, std::string& error);
};

struct KillVerdict {
    std::vector<std::string> Failures;
    bool InStartUp = false;   // killed before the record was loaded
    bool StoreAhead = false;  // a purchase of the cut-short frame is stored: its price is unknown
    double LostSeconds = 0.0; // from the first trip the store lacks to the kill
    double LostIncome = 0.0;

    bool Ok() const { return Failures.empty(); }
};

// Checks the store a killed child left in folder against its report.
KillVerdict CheckKilledStore(const std::filesystem::path& folder, const PlayReport& report);

} // namespace wf::killcampaign
