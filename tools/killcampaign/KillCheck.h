// The checking side of the kill campaign: what a killed run's report says it earned and owned, and
// whether the store it left keeps that, within the rules a crash must keep:
//   - the SQLite file passes PRAGMA integrity_check and the continent record parses;
//   - no purchase is lost: what the store owns is what the run owned at its last reported frame, or
//     a purchase of the frame the kill cut short (a purchase flushes within its frame);
//   - none is paid twice or for nothing: the stored money plus what the owned things cost equals
//     the start money plus the pay of the trips up to one moment of the run;
//   - the trips after that moment (the progress lost) began at most the autosave's 30 seconds
//     before the kill;
//   - the level stored is at least the run's level of LevelSaveMinSeconds before the kill;
//   - the keys stored are the keys of that moment: a country is not paid for twice or for nothing;
//   - a continent reset starts the count again: money and pay are compared from the reset on;
//   - a store ahead of the last reported frame holds what the opening or the reset reported in the
//     frame the kill cut short, whole: a country with its keys paid, an area with its price paid,
//     or the whole new continent after a reset (nothing of the old one left, not even a grant);
//   - the next start takes the store as it is: nothing put aside, the same things owned.
// What the owned things cost comes from the run, at the game's prices, each frame; the start money
// is the first frame's money (of the run, or after its last reset) plus what it owned.
#pragma once

#include "game/data/ContinentSaveData.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wf::killcampaign {

// A hash of what the player owns in a record (roads, grades, stat levels, open areas and countries,
// the areas that have awarded their key), money, experience and levels aside.
size_t OwnedHash(const ContinentSaveData& record);

// What a killed child reported, read from its lines.
struct PlayReport {
    struct Pay {
        double Seconds;
        double Amount;
        int Resets; // continent resets before it
    };
    struct Frame {
        double Seconds;
        double Money;
        size_t Owned;
        double Price; // of what is owned, in money
        int Keys;     // stored
        int Level;
        size_t PaysBefore; // trips paid by the end of the frame
        int Resets;        // continent resets by the end of the frame
    };
    // An opening or a reset, reported in the middle of its frame.
    struct Marker {
        enum class Kind { Area, Country, Reset } What;
        int Id;
        double Price;        // money for an area, keys for a country; a reset's: the start money
        size_t FramesBefore; // frames reported before it
        size_t PaysBefore;
    };
    std::vector<Pay> Pays;
    std::vector<Frame> Frames;
    std::vector<Marker> Markers;
    long long StartUpFrames = 0;
    bool Ended = false;            // it played every frame and waited
    double LevelSaveSeconds = 0.0; // the game's LevelSaveMinSeconds
    double LastSeconds = 0.0;

    // Reads the lines; false (with the line in error) on one it does not know.
    bool Read(const std::string& text, std::string& error);
};

struct KillVerdict {
    std::vector<std::string> Failures;
    bool InStartUp = false;  // killed before the record was loaded
    bool StoreAhead = false; // a purchase of the cut-short frame is stored
    // What the store was checked after: openings and resets reported before the kill, and which
    // of them the kill cut short (reported after the last frame).
    int Resets = 0, Countries = 0, Areas = 0;
    bool CutReset = false, CutCountry = false, CutArea = false;
    int StoredKeys = 0;       // the keys the store holds
    double LostSeconds = 0.0; // from the first trip the store lacks to the kill
    double LostIncome = 0.0;

    bool Ok() const { return Failures.empty(); }
};

// The continent record of a data folder's store, read without changing the file (no start-up's
// repairs or moves), or null with what is wrong added to failures.
std::unique_ptr<ContinentSaveData> ReadStoredRecord(const std::filesystem::path& folder,
                                                    std::vector<std::string>& failures, int* keys = nullptr);

// Checks the store a killed child left in folder against its report; record gets the stored
// record when there is one (a kill in start-up may come before the store or the record is made).
KillVerdict CheckKilledStore(const std::filesystem::path& folder, const PlayReport& report,
                             std::unique_ptr<ContinentSaveData>& record);

// After a start and a stop on the killed run's folder: nothing was put aside as damaged, and the
// store still owns what the kill left, with no less money and no fewer keys. What is wrong, one
// line each.
std::vector<std::string> CheckRestartedStore(const std::filesystem::path& folder,
                                             const ContinentSaveData& killed, int killedKeys);

} // namespace wf::killcampaign
