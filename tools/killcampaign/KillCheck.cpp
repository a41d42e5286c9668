/*
 * Judges the store a killed run left behind against the text report that run wrote.
 * PlayReport::Read turns the lines into pays, frames and markers, each stamped with how many
 * resets, pays or frames came before it, and those stamps are what later lets the checks line up
 * events without a shared clock. CheckKilledStore reads the stored record through
 * ReadStoredRecord, finds by OwnedHash which reported frame it belongs to, then checks keys, level
 * and money, or hands over to CheckAhead when no frame matches. CheckRestartedStore compares the
 * record again after the next start. Problems are collected as sentences, so an empty list means
 * the store passed.
 */
#include "KillCheck.h"

#include "framework/modules/JsonRecord.h"
#include "game/data/MData.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sstream>

namespace wf::killcampaign {

namespace {

// Frames run 1/60 s apart: a kill may fall up to a frame after the last one reported.
constexpr double FrameSlack = 2.0 / 60.0;

using Db = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// The flags leave out SQLITE_OPEN_CREATE, so a missing file is an error and not a new empty store.
// Read-write access lets SQLite recover from a journal the killed process may have left, which a
// read-only connection cannot always do.
Db OpenStore(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path file = folder / std::string(SqliteKeyValueStore::FileName);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Taken over before rc is looked at: SQLite usually hands back a handle even when opening
    // fails, and that handle must be closed too. It also has to stay open while its error message
    // is read below.
    Db owned(db, &sqlite3_close);
    if (rc != SQLITE_OK) {
        error =
            fmt::format("{} does not open: {}", file.string(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        return Db(nullptr, &sqlite3_close);
    }
    return owned;
}

// The first column of each row of a query, as text.
std::vector<std::string> Column(sqlite3* db, const std::string& sql, std::string& error) {
    // Rows read before a failing step are still returned, so callers must look at error before
    // they trust the result. Success does not clear error, so it has to be empty on the way in.
    std::vector<std::string> out;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        error = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
        return out;
    }
    // Finalized when this function returns, well before the caller's Db closes: sqlite3_close
    // refuses to close a connection that still has open statements.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        // Copied at once, because SQLite's text pointer is valid only until the next step. A NULL
        // value becomes an empty string, so it still counts as a row.
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE) {
        error = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
    }
    return out;
}

// The tolerance is relative above 1 and absolute below it: 200000 may differ by 0.2, while 0.5 may
// differ by 0.000001. Sums of many pays, and numbers that went through text, do not come out equal
// to the last bit.
bool Near(double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

} // namespace

// Builds one text of everything owned and hashes that. Cities, areas and countries are written
// without ids, so their position in the record's lists is part of the identity. A field added here
// changes what counts as a purchase in every check that compares hashes.
size_t OwnedHash(const ContinentSaveData& record) {
    std::string text = fmt::format("{} {} {} {}", record.SpeedUpgradeLevel, record.IncomeUpgradeLevel,
                                   record.ExpUpgradeLevel, record.UnlockedAreasCount);
    for (const CitySaveData& city : record.CitiesData) {
        // Sorted in a copy, so the order in which roads were built does not matter: grade 2 with
        // roads {7, 3} and with {3, 7} both give "|2:3,7".
        std::vector<int> roads = city.ConnectedCities;
        std::sort(roads.begin(), roads.end());
        text += fmt::format("|{}:{}", city.Grade, fmt::join(roads, ","));
    }
    for (const AreaSaveData& area : record.AreasData) {
        text += area.Unlocked ? 'A' : 'a';
        text += area.AllCitiesConnected ? 'K' : 'k';
    }
    for (const CountrySaveData& country : record.CountriesData) {
        text += country.Unlocked ? 'C' : 'c';
    }
    return std::hash<std::string>{}(text);
}

// Appends to the vectors while the reset count starts at 0, so it expects a fresh PlayReport and
// the whole report in one call. Line order carries meaning: each entry is stamped with the counts
// reached so far.
bool PlayReport::Read(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int resets = 0;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        char kind = 0;
        in >> kind;
        bool ok = true;
        if (kind == 'S') {
            ++StartUpFrames;
        } else if (kind == 'I') {
            Pay pay{};
            ok = bool(in >> pay.Seconds >> pay.Amount);
            pay.Resets = resets;
            Pays.push_back(pay);
            LastSeconds = std::max(LastSeconds, pay.Seconds);
        } else if (kind == 'L') {
            ok = bool(in >> LevelSaveSeconds);
        } else if (kind == 'F') {
            long long frame = 0;
            Frame f{};
            // The frame number is read only to step over it; a frame's place in Frames serves
            // instead.
            ok = bool(in >> frame >> f.Seconds >> f.Money >> f.Owned >> f.Price >> f.Keys >> f.Level);
            // Doubles as an index: Pays[PaysBefore] is the first trip paid after this frame, if
            // there is one.
            f.PaysBefore = Pays.size();
            f.Resets = resets;
            Frames.push_back(f);
            LastSeconds = std::max(LastSeconds, f.Seconds);
        } else if (kind == 'M') {
            std::string what;
            Marker m{};
            ok = bool(in >> what >> m.Id >> m.Price) &&
                 (what == "area" || what == "country" || what == "reset");
            // An unknown word would come out as Reset here, but ok is already false for it and the
            // read ends below.
            m.What = what == "area" ? Marker::Kind::Area
                                    : (what == "country" ? Marker::Kind::Country : Marker::Kind::Reset);
            // A marker whose count equals the final number of frames was reported after the last
            // complete frame, which is how CheckAhead finds what the kill cut short.
            m.FramesBefore = Frames.size();
            m.PaysBefore = Pays.size();
            resets += m.What == Marker::Kind::Reset ? 1 : 0;
            Markers.push_back(m);
        } else if (kind == 'E') {
            Ended = true;
        } else {
            ok = false;
        }
        if (!ok) {
            // Reached for an unknown letter, for a known one whose numbers are missing or
            // unreadable, and for a blank line.
            error = "an unknown report line: " + line;
            return false;
        }
    }
    return true;
}

// Goes from the outside in (file, integrity, table, row, JSON) and stops at the first problem with
// one message and a null result. keys is written only once the record has parsed; before that the
// caller's value stays.
std::unique_ptr<ContinentSaveData> ReadStoredRecord(const std::filesystem::path& folder,
                                                    std::vector<std::string>& failures, int* keys) {
    std::string error;
    Db db = OpenStore(folder, error);
    if (!db) {
        failures.push_back(error);
        return nullptr;
    }
    const std::vector<std::string> integrity = Column(db.get(), "PRAGMA integrity_check", error);
    // A sound database answers with exactly one row, "ok"; otherwise the rows describe the damage.
    if (!error.empty() || integrity != std::vector<std::string>{"ok"}) {
        // CheckKilledStore recognises damage by the opening words of this message, so the two
        // texts must change together.
        failures.push_back(fmt::format("the integrity check says: {}{}", fmt::join(integrity, "; "), error));
        return nullptr;
    }
    // A file without a table is one the next start takes as new: the kill came before it was made.
    const std::vector<std::string> tables =
        Column(db.get(), "SELECT name FROM sqlite_schema WHERE name = 'prefs'", error);
    if (!error.empty() || tables.empty()) {
        failures.push_back(error.empty() ? "the store has no table" : error);
        return nullptr;
    }
    const std::vector<std::string> texts = Column(
        db.get(), fmt::format("SELECT value FROM prefs WHERE key = '{}'", MData::ContinentKey(0)), error);
    if (!error.empty() || texts.empty()) {
        failures.push_back(error.empty() ? "the store has no continent record" : error);
        return nullptr;
    }
    auto record = std::make_unique<ContinentSaveData>();
    try {
        JsonRecord::FromText(texts.front(), *record);
    } catch (const JsonReadError& e) {
        failures.push_back(std::string("the continent record does not parse: ") + e.what());
        return nullptr;
    }
    if (keys) {
        // The keys have a row of their own beside the record. A store without that row counts as
        // holding 0 keys.
        const std::vector<std::string> stored =
            Column(db.get(), fmt::format("SELECT value FROM prefs WHERE key = '{}'", MData::KeysKey), error);
        *keys = stored.empty() ? 0 : std::atoi(stored.front().c_str());
    }
    return record;
}

namespace {

// The whole new continent a reset stores: nothing of the old one left.
std::vector<std::string> NotWholeNew(const ContinentSaveData& s, int keys, double startMoney) {
    // Collects a description for each check that fails, so one message can name everything left of
    // the old continent; empty means the new one is whole.
    std::vector<std::string> left;
    auto check = [&left](bool ok, const std::string& what) {
        if (!ok) {
            left.push_back(what);
        }
    };
    check(s.Level == 0 && s.CurrentLevelProgress == 0.0, fmt::format("level {}", s.Level));
    // Compared exactly and not with Near: this is the start money the reset itself reported,
    // before any trip of the new continent adds to it.
    check(s.Money == startMoney, fmt::format("money {:.4f}", s.Money));
    check(keys == 0, fmt::format("{} keys", keys));
    check(s.SpeedUpgradeLevel + s.IncomeUpgradeLevel + s.ExpUpgradeLevel == 0, "stat levels");
    check(s.UnlockedAreasCount == 0 && s.LastUnlockedArea == 0, "paid openings");
    check(s.CanUnlockNewAreasCount.Value() == 0,
          fmt::format("{} openings granted by the old levels", s.CanUnlockNewAreasCount.Value()));
    check(std::none_of(s.CountriesData.begin(), s.CountriesData.end(),
                       [](const CountrySaveData& c) { return c.Unlocked || c.UnlockedAreasCount != 0; }),
          "an open country");
    check(std::none_of(s.AreasData.begin(), s.AreasData.end(),
                       [](const AreaSaveData& a) { return a.Unlocked || a.AllCitiesConnected; }),
          "an open area");
    check(std::none_of(s.CitiesData.begin(), s.CitiesData.end(),
                       [](const CitySaveData& c) { return c.Grade != 0 || !c.ConnectedCities.empty(); }),
          "a city with roads");
    return left;
}

// A store ahead of the last frame: what an opening or the reset reported in the frame the kill
// cut short must be stored whole, or the store is ahead by a purchase the report does not detail
// (a road, an upgrade), which is not checked further.
void CheckAhead(const PlayReport& report, const ContinentSaveData& stored, int keys, KillVerdict& v) {
    // Needs at least one frame; CheckKilledStore returns earlier for a kill in start-up.
    const PlayReport::Frame& last = report.Frames.back();
    for (const PlayReport::Marker& m : report.Markers) {
        if (m.FramesBefore != report.Frames.size()) {
            continue;
        }
        if (m.What == PlayReport::Marker::Kind::Reset) {
            v.CutReset = true;
            // The old continent whole would be the last frame's: ahead of it is only the new one.
            const std::vector<std::string> left = NotWholeNew(stored, keys, m.Price);
            if (!left.empty()) {
                v.Failures.push_back(
                    fmt::format("a kill in the reset stored neither continent whole: the new one "
                                "keeps {}",
                                fmt::join(left, ", ")));
            }
            return; // whatever came before it in the frame is gone with the old continent
        }
        if (m.What == PlayReport::Marker::Kind::Country) {
            v.CutCountry = true;
            // An opening that is not stored is no failure, since the kill may have come before its
            // save. If it is stored, the keys must be gone as well: with 5 keys at the last frame
            // and a price of 3, exactly 2 may remain.
            const bool bought = stored.CountriesData.at(size_t(m.Id)).Unlocked;
            if (bought && keys != last.Keys - int(m.Price)) {
                v.Failures.push_back(
                    fmt::format("country {} is stored bought with {} keys left; it cost {} of {}", m.Id, keys,
                                m.Price, last.Keys));
            }
        } else {
            v.CutArea = true;
            if (stored.AreasData.at(size_t(m.Id)).Unlocked) {
                // Its price out of the money of the last frame and some of the trips paid since.
                double paid = 0.0;
                bool matches = Near(stored.Money, last.Money - m.Price);
                // Trips may have been paid between the last frame and the save, so each running
                // total is tried. With 100 money, a price of 60 and later pays of 4 and 6, the
                // stored money may be 40, 44 or 50.
                for (size_t i = last.PaysBefore; i < report.Pays.size() && !matches; ++i) {
                    paid += report.Pays[i].Amount;
                    matches = Near(stored.Money, last.Money + paid - m.Price);
                }
                if (!matches) {
                    v.Failures.push_back(
                        fmt::format("area {} is stored open with {:.4f} money; it cost {:.4f} of "
                                    "{:.4f} and the trips after",
                                    m.Id, stored.Money, m.Price, last.Money));
                }
            }
        }
    }
}

} // namespace

// The order of the checks matters: start-up is settled before Frames.back() is used, and keys,
// level and money are compared only once the store is known to own what the last frame owned,
// because last.Price is the price of just that.
KillVerdict CheckKilledStore(const std::filesystem::path& folder, const PlayReport& report,
                             std::unique_ptr<ContinentSaveData>& record) {
    KillVerdict v;
    v.InStartUp = report.Frames.empty();
    for (const PlayReport::Marker& m : report.Markers) {
        v.Resets += m.What == PlayReport::Marker::Kind::Reset ? 1 : 0;
        v.Countries += m.What == PlayReport::Marker::Kind::Country ? 1 : 0;
        v.Areas += m.What == PlayReport::Marker::Kind::Area ? 1 : 0;
    }
    std::vector<std::string> failures;
    int keys = 0;
    record = ReadStoredRecord(folder, failures, &keys);
    v.StoredKeys = keys;
    if (!record) {
        // In start-up the store and the first record may not be made yet; what is there must be sound.
        const bool damaged = !failures.empty() && failures.front().starts_with("the integrity check");
        // A kill in start-up may leave no table or record, which is accepted; a failed integrity
        // check is not.
        if (!v.InStartUp || damaged) {
            v.Failures = std::move(failures);
        }
        return v;
    }
    const ContinentSaveData& stored = *record;
    if (v.InStartUp) {
        return v;
    }

    // What the store owns: the run's last reported state, or one it reached in the frame cut short.
    const size_t owned = OwnedHash(stored);
    const PlayReport::Frame& last = report.Frames.back();
    // Searched from the newest frame back, so a state that held for many frames is reported with
    // the last time it was seen.
    auto same = std::find_if(report.Frames.rbegin(), report.Frames.rend(),
                             [owned](const PlayReport::Frame& f) { return f.Owned == owned; });
    if (same == report.Frames.rend()) {
        v.StoreAhead = true;
        CheckAhead(report, stored, keys, v);
        return v;
    }
    if (owned != last.Owned) {
        v.Failures.push_back(fmt::format("a purchase is lost: the store owns what the run owned at {:.2f} s, "
                                         "the run bought more by {:.2f} s",
                                         same->Seconds, last.Seconds));
        return v;
    }
    // OwnedHash leaves the keys out, so they need a comparison of their own.
    if (keys != last.Keys) {
        v.Failures.push_back(
            fmt::format("the store holds {} keys with what the run owned at {:.2f} s, when it "
                        "had {}: a country paid twice or for nothing, or an award lost",
                        keys, last.Seconds, last.Keys));
    }

    // A level reaches the store at most LevelSaveMinSeconds after it is gained.
    for (auto f = report.Frames.rbegin(); f != report.Frames.rend() && f->Resets == last.Resets; ++f) {
        // Frames come newest first, so the first one old enough decides and the loop ends there.
        // With a last frame at 40 s and a save delay of 5 s, that is the newest frame at or before
        // about 34.97 s. Frames before the last reset are not looked at, as the level starts again
        // at 0.
        if (f->Seconds <= last.Seconds - report.LevelSaveSeconds - FrameSlack) {
            if (stored.Level < f->Level) {
                v.Failures.push_back(
                    fmt::format("the store holds level {}, the run had level {} at {:.2f} s, "
                                "more than {} s before the kill",
                                stored.Level, f->Level, f->Seconds, report.LevelSaveSeconds));
            }
            break;
        }
    }

    // Money: the stored money plus the price of what is owned is the money the continent started
    // with (or restarted with, after the last reset) plus the pay of its trips up to one moment.
    const auto epochBegin =
        std::find_if(report.Pays.begin(), report.Pays.end(),
                     [&last](const PlayReport::Pay& p) { return p.Resets == last.Resets; });
    const size_t firstPay = size_t(epochBegin - report.Pays.begin());
    size_t epochEnd = firstPay;
    // The pays of one continent lie side by side, because the reset count only grows along the
    // report. Pays after a reset in the cut-short frame carry a higher number and stay out.
    while (epochEnd < report.Pays.size() && report.Pays[epochEnd].Resets == last.Resets) {
        ++epochEnd;
    }
    // Running totals with a leading 0 for "no trip stored yet": pays of 5, 3 and 4 give 0, 5, 8,
    // 12, so paid[n] is the income after n trips.
    std::vector<double> paid(epochEnd - firstPay + 1, 0.0);
    for (size_t i = firstPay; i < epochEnd; ++i) {
        paid[i - firstPay + 1] = paid[i - firstPay] + report.Pays[i].Amount;
    }
    const PlayReport::Frame& first =
        *std::find_if(report.Frames.begin(), report.Frames.end(),
                      [&last](const PlayReport::Frame& f) { return f.Resets == last.Resets; });
    // Works back from the first frame of this continent: 110 money, 20 spent and one pay of 5
    // before its end give a start of 125. The max keeps the unsigned subtraction from wrapping
    // when this continent has no pay but a later one does, since firstPay is then the end of Pays.
    const double startMoney =
        first.Money + first.Price - paid[std::max(first.PaysBefore, firstPay) - firstPay];
    const double storedPay = stored.Money + last.Price - startMoney;
    std::optional<size_t> kept;
    // Goes from the most trips to the fewest, so if several totals match, the smallest loss is
    // taken. With a start of 125, stored money of 93 and 40 spent, storedPay is 8, which matches
    // two trips in the totals 0, 5, 8, 12.
    for (size_t n = paid.size(); n-- > 0;) {
        if (Near(paid[n], storedPay)) {
            kept = n;
            break;
        }
    }
    if (!kept) {
        v.Failures.push_back(
            fmt::format("the stored money {:.4f} matches no moment of the run: it holds {:.4f} "
                        "of trip pay, the run was paid {:.4f} in all (a purchase paid twice "
                        "or not paid)",
                        stored.Money, storedPay, paid.back()));
        return v;
    }
    v.LostIncome = paid.back() - paid[*kept];
    // Pays[firstPay + *kept] is the first trip the store lacks, and the loss is counted from it to
    // the last reported time. When every trip is stored there is no such entry, and the loss is 0.
    v.LostSeconds =
        firstPay + *kept < epochEnd ? report.LastSeconds - report.Pays[firstPay + *kept].Seconds : 0.0;
    if (v.LostSeconds > MData::AutosaveSeconds + FrameSlack) {
        v.Failures.push_back(
            fmt::format("{:.2f} s of trip pay ({:.4f}) is lost, more than the autosave's {} s", v.LostSeconds,
                        v.LostIncome, MData::AutosaveSeconds));
    }
    return v;
}

// Expects the folder after the next start has already played and stopped, so keys and money may
// have grown but not shrunk, while the things owned must be unchanged.
std::vector<std::string> CheckRestartedStore(const std::filesystem::path& folder,
                                             const ContinentSaveData& killed, int killedKeys) {
    std::vector<std::string> failures;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Looks for traces of a repair by file name; each one is a failure even if the record read
        // below is complete.
        if (name.find("corrupt") != std::string::npos || name == MData::BrokenFolderName) {
            failures.push_back("the restart put " + name + " aside");
        }
    }
    int keys = 0;
    const std::unique_ptr<ContinentSaveData> restarted = ReadStoredRecord(folder, failures, &keys);
    if (!restarted) {
        return failures;
    }
    if (keys < killedKeys) {
        failures.push_back(
            fmt::format("the restart has {} keys, the killed run stored {}", keys, killedKeys));
    }
    if (OwnedHash(*restarted) != OwnedHash(killed)) {
        failures.push_back("the restart does not own what the killed run stored");
    }
    // Near forgives a difference that comes only from rounding; more money than before is fine, as
    // trips go on paying after the restart.
    if (restarted->Money < killed.Money && !Near(restarted->Money, killed.Money)) {
        failures.push_back(fmt::format("the restart has {:.4f} money, the killed run stored {:.4f}",
                                       restarted->Money, killed.Money));
    }
    return failures;
}

} // namespace wf::killcampaign
