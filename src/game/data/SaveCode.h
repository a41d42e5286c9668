// The save code: the player's progress on one continent as one line of text to carry to another
// device (the clipboard, a file) and take back there.
//
// "WF<format>-<checksum>-<payload>": the format version, the CRC-32 of the payload as 8 hex digits,
// and the payload, a compact JSON object in base64url. The JSON holds the continent record's text
// exactly as the store held it and the counters kept beside it (keys, the tutorial's counters,
// areas opened, and the sound and vibration switches, which are the player's own). The device's
// own values (the version that wrote the store, the rate-us schedule) stay on the device.
//
// Decoding checks the format, the checksum and every member, and reads the record through the
// same codec and repairs as a stored record: a code that does not check out changes nothing. A code
// made on another map (another continent id or other counts of cities, areas or countries) is
// refused rather than fitted: fitting would drop the cities and areas the map lacks and the player
// would lose them without a word, while refusing loses nothing (the save is still where it was
// made). Owns nothing; every function is pure but the store's two.
#pragma once

#include "framework/modules/JsonCodec.h"
#include "game/data/ContinentSaveData.h"
#include "platform/store/KeyValueStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// What a code carries: the record's text and the counters by their store keys.
struct SaveContents {
    int ContinentId = 0;
    std::string Record;                                   // the continent record as stored
    std::map<std::string, int32_t, std::less<>> Counters; // only the keys the store held as integers
};

// What the player is shown before anything is replaced.
struct SaveSummary {
    int Level = 0;
    double Money = 0.0;
    int CountriesOpen = 0;
    int Countries = 0;

    // "Level 12, money 1.23M, 2 of 5 countries open", the level as the top panel shows it (from 1).
    std::string Describe() const;
    static SaveSummary Of(const ContinentSaveData& record);
};

// A code that checked out, with its record read and repaired, or why it did not.
struct DecodedSave {
    std::optional<SaveContents> Contents; // set exactly when the code may be imported
    std::unique_ptr<ContinentSaveData> Record;
    std::vector<std::string> Repairs; // what the record needed, as for a stored record
    std::string Error;                // for the player: what is wrong; nothing was changed
    bool Newer = false;               // made by a newer game
};

class SaveCode {
public:
    static constexpr int FormatVersion = 1;
    // The largest code read: the shipped record is some 10 KB as a code; a hostile paste of
    // megabytes is refused before it is decoded.
    static constexpr std::size_t MaxCodeBytes = 4u << 20;

    // The store keys of the counters a code carries, besides the record.
    static const std::vector<std::string>& CounterKeys();

    // The code of what the store holds for the continent; nothing (and why) when it holds no record.
    static std::optional<SaveContents> FromStore(const KeyValueStore& store, int continentId,
                                                 std::string& error);
    // Writes the contents into the store (not flushed): the record, the counters, and a counter the
    // code does not carry is deleted, so the store holds exactly what the code's store held. The
    // record written is the repaired one when the decoding needed repairs.
    static void WriteTo(const DecodedSave& save, KeyValueStore& store);

    static std::string Encode(const SaveContents& contents);
    // Checks the code against the map that fresh (a new record of this game's continent) was made for.
    static DecodedSave Decode(std::string_view code, const ContinentSaveData& fresh);

    // CRC-32 (the zlib polynomial) of the bytes.
    static uint32_t Crc32(std::string_view bytes);
};

// Reads a record's text into a copy of fresh, so a member that does not read keeps the new record's
// value, then fits it to the continent; null when nothing of it reads. Each member that did not read
// and each repair is a line of repairs. The one reading of a stored record, for the store and codes.
std::unique_ptr<ContinentSaveData> ReadContinentRecord(std::string_view text, const ContinentSaveData& fresh,
                                                       std::vector<std::string>& repairs);
// After a collecting read of a stored record into a copy of fresh: each member that did not read,
// then the continent id and the fitting to the continent (with the map's city areas where known, see
// ContinentSaveData::FitTo), as lines of repairs.
void FitReadRecord(ContinentSaveData& record, const ContinentSaveData& fresh, const JsonReadContext& ctx,
                   std::vector<std::string>& repairs, std::span<const int> cityAreas = {});

} // namespace wf
