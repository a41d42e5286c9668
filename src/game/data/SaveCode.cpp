/*
 * Turns a continent's stored record and its counters into one line of text and back. On the way
 * out, FromStore gathers the contents from the key-value store and Encode wraps them as JSON,
 * base64url and a checksum. On the way in, Decode peels the same layers in reverse, returning a
 * player-readable reason at the first one that fails, and WriteTo puts an accepted result into the
 * store. Decode has no store to write to, so a refusal leaves the player's progress as it was.
 * Reading the record text itself is shared with stored records through ReadContinentRecord and
 * FitReadRecord.
 */
#include "game/data/SaveCode.h"

#include "framework/modules/JsonRecord.h"
#include "game/data/MData.h"
#include "game/data/format/UtilityCalculations.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace wf {

namespace {

constexpr std::string_view Base64UrlDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Packs three bytes at a time into 24 bits and emits them as 6-bit digits from the top. A short
// last group is filled with zero bits and gives one digit more than it has bytes: the single byte
// "M" (77) gives digits 19 and 16, "TQ".
std::string Base64UrlEncode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // The cast keeps a byte above 127 from being sign-extended, which would set the bits
            // of the bytes already in the group.
            group = (group << 8) | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        }
        for (std::size_t j = 0; j < n + 1; ++j) {
            out += Base64UrlDigits[(group >> (18 - 6 * j)) & 63u];
        }
    }
    return out; // unpadded: the length says how many bytes the last group holds
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    // One digit left over holds 6 bits, too few for a byte, so no encoding has this length.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        const std::size_t digit = Base64UrlDigits.find(c);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        group = (group << 6) | uint32_t(digit);
        bits += 6;
        // Before each digit at most 6 bits are pending, so one digit completes at most one byte.
        // For "TQ" the 12 bits give 77 and the last 4, the encoder's fill, are dropped. Bits
        // already used drift off the top of group, and the mask hides them until then.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 0xffu);
        }
    }
    return out;
}

// Removes the blanks and line ends a paste picks up at either end; the result is a view into the
// caller's text. A line break inside the payload stays and makes the checksum fail.
std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Leaves Contents and Record empty, which is how callers tell a refusal from a code that may be
// imported.
DecodedSave Refused(std::string why) {
    DecodedSave save;
    save.Error = std::move(why);
    return save;
}

constexpr const char* NothingChanged = "; nothing was changed";

std::string Damaged(std::string_view what) {
    return fmt::format("This save code is damaged or incomplete ({}){}", what, NothingChanged);
}

// The counts of the record's arrays as the text holds them, before any fitting.
std::array<std::size_t, 3> StoredCounts(const Json& record) {
    std::array<std::size_t, 3> counts{};
    const char* names[] = {"CitiesData", "AreasData", "CountriesData"};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (auto member = record.find(names[i]); member != record.end() && member->is_array()) {
            counts[i] = member->size();
        }
    }
    return counts;
}

} // namespace

// The noun follows the total, not the open count: "1 of 5 countries open", "1 of 1 country open".
std::string SaveSummary::Describe() const {
    // Levels count from 1 on the screen (the top panel's star): the same number here.
    return fmt::format("Level {}, money {}, {} of {} {} open", Level + 1,
                       UtilityCalculations::FormatDoubleLong(Money), CountriesOpen, Countries,
                       Countries == 1 ? "country" : "countries");
}

SaveSummary SaveSummary::Of(const ContinentSaveData& record) {
    SaveSummary summary;
    summary.Level = record.Level;
    summary.Money = record.Money;
    summary.Countries = int(record.CountriesData.size());
    summary.CountriesOpen = int(std::count_if(record.CountriesData.begin(), record.CountriesData.end(),
                                              [](const CountrySaveData& c) { return c.Unlocked; }));
    return summary;
}

// FromStore, WriteTo and Decode all go by this list, so a change here changes the codes. Decode
// refuses a counter that is not listed: removing a key makes codes that carry it unreadable, and a
// build without an added key refuses codes that hold it.
const std::vector<std::string>& SaveCode::CounterKeys() {
    static const std::vector<std::string> keys{
        "Keys",          "TutorialRoadsBuilt", "RoadTutorialCompleted", "UpgradeTutorialCompleted",
        "AreaOpenedNum", "SoundEnabled",       "VibrationEnabled",      "ContinentsCompleted"};
    return keys;
}

// Works a byte at a time from a table built on the first call. The polynomial is in its
// bit-reversed form, which is why everything shifts right. Empty input gives 0; "123456789" gives
// cbf43926.
uint32_t SaveCode::Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xffffffffu;
    for (char b : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xffu] ^ (crc >> 8);
    }
    return crc ^ 0xffffffffu;
}

std::optional<SaveContents> SaveCode::FromStore(const KeyValueStore& store, int continentId,
                                                std::string& error) {
    SaveContents contents;
    contents.ContinentId = continentId;
    const std::string key = MData::ContinentKey(continentId);
    // A default no record text would equal, so that a missing key is told apart from a record
    // stored as an empty string.
    const std::string none = "\x01";
    contents.Record = store.GetString(key, none);
    if (contents.Record == none) {
        error = fmt::format("{} holds no continent record {} to export", store.Where(), key);
        return std::nullopt;
    }
    for (const std::string& counter : CounterKeys()) {
        // An integer reads back as itself whatever the default asked; any other kind is not carried.
        const int32_t value = store.GetInt(counter, 0);
        // Two reads with different defaults tell a stored 0 from an absent key: a stored 0 answers
        // 0 both times and is kept, an absent key answers 0 and then 1 and is skipped.
        if (value != 0 || store.GetInt(counter, 1) != 1) {
            contents.Counters.emplace(counter, value);
        }
    }
    return contents;
}

// Call only with a save whose Contents is set; it is dereferenced unchecked.
void SaveCode::WriteTo(const DecodedSave& save, KeyValueStore& store) {
    const SaveContents& contents = *save.Contents;
    const std::string key = MData::ContinentKey(contents.ContinentId);
    // Without repairs the text goes back byte for byte. Any repair, even one to the Keys counter
    // alone, makes the record be written anew from the parsed form.
    store.SetString(key, save.Repairs.empty() ? contents.Record : JsonRecord::ToText(*save.Record));
    for (const std::string& counter : CounterKeys()) {
        if (auto value = contents.Counters.find(counter); value != contents.Counters.end()) {
            store.SetInt(counter, value->second);
        } else {
            store.DeleteKey(counter);
        }
    }
}

std::string SaveCode::Encode(const SaveContents& contents) {
    Json counters = Json::object();
    for (const auto& [key, value] : contents.Counters) {
        counters[key] = value;
    }
    Json payload = {{"Format", FormatVersion},
                    {"ContinentId", contents.ContinentId},
                    {"Record", contents.Record},
                    {"Counters", counters}};
    // Invalid UTF-8 in the record text is replaced with U+FFFD; the default handler would throw
    // instead.
    const std::string body = Base64UrlEncode(payload.dump(-1, ' ', false, Json::error_handler_t::replace));
    // The checksum is taken over the base64url text, not the JSON, so Decode can test it before
    // decoding anything. Zero padding keeps it at the 8 digits Decode expects.
    return fmt::format("WF{}-{:08x}-{}", FormatVersion, Crc32(body), body);
}

DecodedSave SaveCode::Decode(std::string_view code, const ContinentSaveData& fresh) {
    code = Trimmed(code);
    if (code.size() > MaxCodeBytes) {
        return Refused(
            fmt::format("This is not a Wayfare save code (it is {} bytes long; a code is at most {}){}",
                        code.size(), MaxCodeBytes, NothingChanged));
    }
    if (code.substr(0, 2) != "WF") {
        return Refused(std::string("This is not a Wayfare save code (a code begins with WF)") +
                       NothingChanged);
    }
    std::size_t digits = 2;
    long long format = 0;
    // At most six digits are read, so format cannot overflow; a seventh digit stands where the
    // dash must be and the code is refused as damaged.
    while (digits < code.size() && digits < 8 && code[digits] >= '0' && code[digits] <= '9') {
        format = format * 10 + (code[digits] - '0');
        ++digits;
    }
    if (digits == 2 || digits >= code.size() || code[digits] != '-') {
        return Refused(Damaged("no format version after WF"));
    }
    // Tested before the checksum, so a later format may lay out the rest differently and the
    // player is still told to update.
    if (format > FormatVersion) {
        DecodedSave save = Refused(fmt::format("This save code was made by a newer version of Wayfare (code "
                                               "format {}; this one reads up to {}): update the game to "
                                               "import it{}",
                                               format, FormatVersion, NothingChanged));
        save.Newer = true;
        return save;
    }
    if (format != FormatVersion) {
        return Refused(Damaged(fmt::format("unknown code format {}", format)));
    }
    const std::string_view rest = code.substr(digits + 1);
    // The least that can follow is 8 checksum digits, a dash and one payload character.
    if (rest.size() < 10 || rest[8] != '-') {
        return Refused(Damaged("no checksum"));
    }
    const std::string_view body = rest.substr(9);
    // Compared as text, so a checksum in capital hex digits does not match.
    if (fmt::format("{:08x}", Crc32(body)) != rest.substr(0, 8)) {
        return Refused(Damaged("its checksum does not match"));
    }
    const std::optional<std::string> text = Base64UrlDecode(body);
    if (!text) {
        return Refused(Damaged("not base64url"));
    }
    Json payload;
    try {
        payload = JsonRecord::Parse(*text);
    } catch (const JsonReadError& e) {
        return Refused(Damaged(e.what()));
    }
    const auto member = [&](const char* name) -> const Json* {
        auto found = payload.find(name);
        return found == payload.end() ? nullptr : &*found;
    };
    // is_object comes first and each presence test before the type test that dereferences the
    // member. The inner Format must agree too, because the checksum does not cover the version in
    // the prefix.
    if (!payload.is_object() || !member("Format") || !member("ContinentId") || !member("Record") ||
        !member("Counters") || !member("ContinentId")->is_number_integer() ||
        !member("Record")->is_string() || !member("Counters")->is_object() ||
        *member("Format") != FormatVersion) {
        return Refused(Damaged("its members are not those of a save"));
    }
    SaveContents contents;
    contents.ContinentId = member("ContinentId")->get<int>();
    contents.Record = member("Record")->get<std::string>();
    for (const auto& [key, value] : member("Counters")->items()) {
        const auto& known = CounterKeys();
        // The range is checked on the wider type, since reading straight into int32_t would narrow
        // the value silently.
        if (std::find(known.begin(), known.end(), key) == known.end() || !value.is_number_integer() ||
            value.get<long long>() < INT32_MIN || value.get<long long>() > INT32_MAX) {
            return Refused(Damaged(fmt::format("the counter {} is not one a save holds", key)));
        }
        contents.Counters.emplace(key, value.get<int32_t>());
    }

    Json record;
    try {
        record = JsonRecord::Parse(contents.Record);
    } catch (const JsonReadError& e) {
        return Refused(Damaged(std::string("its continent record is not JSON: ") + e.what()));
    }
    // Counted on the raw JSON: ReadContinentRecord starts from a copy of fresh and fits the result
    // to it, after which a record from another map could no longer be recognised.
    const std::array<std::size_t, 3> counts = StoredCounts(record);
    if (contents.ContinentId != fresh.ContinentId || counts[0] != fresh.CitiesData.size() ||
        counts[1] != fresh.AreasData.size() || counts[2] != fresh.CountriesData.size()) {
        return Refused(fmt::format(
            "This save code is from another map (continent {} with {} cities, {} areas and "
            "{} countries; this game's is continent {} with {}, {} and {}){}",
            contents.ContinentId, counts[0], counts[1], counts[2], fresh.ContinentId, fresh.CitiesData.size(),
            fresh.AreasData.size(), fresh.CountriesData.size(), NothingChanged));
    }
    DecodedSave save;
    save.Record = ReadContinentRecord(contents.Record, fresh, save.Repairs);
    if (!save.Record) {
        return Refused(Damaged("its continent record cannot be read"));
    }
    // Runs after the record is read, so this line joins the same repair list, and before the
    // contents are moved into the result, so WriteTo stores the 0.
    if (auto keys = contents.Counters.find("Keys"); keys != contents.Counters.end() && keys->second < 0) {
        save.Repairs.push_back(fmt::format("Keys is {}, which play never reaches: set to 0", keys->second));
        keys->second = 0;
    }
    save.Contents = std::move(contents);
    return save;
}

// Starting from a copy of fresh is what gives an unreadable member its fallback. On a null return
// repairs is untouched, as lines are added only once the text has proved to be an object.
std::unique_ptr<ContinentSaveData> ReadContinentRecord(std::string_view text, const ContinentSaveData& fresh,
                                                       std::vector<std::string>& repairs) {
    auto record = std::make_unique<ContinentSaveData>();
    record->AssignFrom(fresh);
    JsonReadContext ctx(JsonReadContext::Mode::CollectAll);
    try {
        JsonRecord::FromText(text, *record, ctx);
    } catch (const JsonReadError&) {
        return nullptr;
    }
    for (const JsonReadError& fault : ctx.Faults()) {
        if (fault.Path().empty()) {
            return nullptr; // not an object at all
        }
    }
    FitReadRecord(*record, fresh, ctx, repairs);
    return record;
}

// The fault lines only report: the values they speak of are already in record because the caller
// filled it from fresh before reading. A differing ContinentId is corrected here, whereas Decode
// refuses a code whose outer id differs.
void FitReadRecord(ContinentSaveData& record, const ContinentSaveData& fresh, const JsonReadContext& ctx,
                   std::vector<std::string>& repairs, std::span<const int> cityAreas) {
    for (const JsonReadError& fault : ctx.Faults()) {
        repairs.push_back(std::string(fault.what()) + ": the new record's value is kept");
    }
    if (record.ContinentId != fresh.ContinentId) {
        repairs.push_back(fmt::format("ContinentId {} is not the continent's id {}: set to {}",
                                      record.ContinentId, fresh.ContinentId, fresh.ContinentId));
        record.ContinentId = fresh.ContinentId;
    }
    for (std::string& repair : record.FitTo(fresh, cityAreas)) {
        repairs.push_back(std::move(repair));
    }
}

} // namespace wf
