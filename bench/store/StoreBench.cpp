// What a save costs: the store's Flush of a typical set of changes, waited for until its writer has
// committed it, beside a bare SQLite transaction writing the same rows with the same journal
// settings. The bare transaction is a comparison, not a floor: on the 200 kB record the store,
// which writes only what changed, beats it.
#include "platform/core/Log.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace wf {
namespace {

// Shared by both small-row benchmarks, so that store and bare connection write equally many rows
// per commit.
constexpr int SmallKeys = 20;
// 204800 bytes. Both large-record benchmarks report this figure per iteration, whatever amount
// really reaches the disk, so their bytes per second can be compared.
constexpr std::size_t LargeTextBytes = 200 * 1024;

// Owns one temporary folder for the length of a benchmark call. Declare it ahead of the database
// that lives in it: locals are destroyed in reverse, so the database closes before its files are
// removed.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wf-store-bench-XXXXXX").string();
        // mkdtemp needs the six X at the end and overwrites them in place with a unique suffix, so
        // the pattern is a writable string and holds the real path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which in a destructor
        // would end the program.
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

std::string Key(int i) {
    return "Setting" + std::to_string(i);
}

// The text record of one save: the same length every time, different bytes.
std::string LargeText(int64_t serial) {
    std::string text(LargeTextBytes, 'x');
    std::string tag = std::to_string(serial);
    // Overwrites as many characters as the tag has, so the length stays fixed: serial 9 starts
    // "9x", serial 10 starts "10". Neighbouring records thus differ in a few leading bytes.
    text.replace(0, tag.size(), tag);
    return text;
}

// The baseline: one connection, the store's own table and pragmas, one prepared insert.
class BareSqlite {
public:
    // Expects a file that does not exist yet, since CREATE TABLE fails on a table already there.
    // The insert is prepared last because SQLite compiles it against that table.
    explicit BareSqlite(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &_db);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
        sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                           &_insert, nullptr);
    }
    ~BareSqlite() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(_insert);
        sqlite3_close(_db);
    }

    void Exec(const char* sql) {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
    }
    void InsertInt(const std::string& key, int value) {
        Bind(key, 0);
        sqlite3_bind_int(_insert, 3, value);
        Step();
    }
    void InsertText(const std::string& key, const std::string& value) {
        Bind(key, 2);
        // SQLITE_STATIC makes SQLite keep the pointer and copy nothing, so the caller's string
        // must live until Step returns. Key and value are bound afresh for each row.
        sqlite3_bind_text(_insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        Step();
    }

private:
    void Bind(const std::string& key, int kind) {
        sqlite3_bind_text(_insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(_insert, 2, kind);
    }
    void Step() {
        if (sqlite3_step(_insert) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
        // A statement that has run must be reset before new values can be bound to it.
        sqlite3_reset(_insert);
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
};

void BM_StoreFlush20Keys(benchmark::State& state) {
    ScratchFolder folder;
    SqliteKeyValueStore store(folder.Path());
    int serial = 0;
    for (auto _ : state) {
        ++serial;
        for (int i = 0; i < SmallKeys; ++i) {
            // Adding the serial changes each key on every pass: key 3 gets 4, then 5. An unchanged
            // value could leave Flush with less to write.
            store.SetInt(Key(i), serial + i);
        }
        if (!store.Flush() || !store.WaitForWrites()) {
            state.SkipWithError("flush failed");
        }
    }
}
// Wall-clock time, because waiting for the writer and the disk uses hardly any CPU time on this
// thread.
BENCHMARK(BM_StoreFlush20Keys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareTransaction20Rows(benchmark::State& state) {
    ScratchFolder folder;
    BareSqlite db(folder.Path() / "bare.sqlite");
    int serial = 0;
    for (auto _ : state) {
        ++serial;
        // One transaction around all rows means one commit; without it, each insert would commit
        // on its own.
        db.Exec("BEGIN IMMEDIATE");
        for (int i = 0; i < SmallKeys; ++i) {
            db.InsertInt(Key(i), serial + i);
        }
        db.Exec("COMMIT");
    }
}
BENCHMARK(BM_BareTransaction20Rows)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreFlush200kBText(benchmark::State& state) {
    ScratchFolder folder;
    SqliteKeyValueStore store(folder.Path());
    int serial = 0;
    for (auto _ : state) {
        store.SetString("CD[0]", LargeText(++serial));
        if (!store.Flush() || !store.WaitForWrites()) {
            state.SkipWithError("flush failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LargeTextBytes));
}
BENCHMARK(BM_StoreFlush200kBText)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareTransaction200kBText(benchmark::State& state) {
    ScratchFolder folder;
    BareSqlite db(folder.Path() / "bare.sqlite");
    int serial = 0;
    for (auto _ : state) {
        // Built inside the timed loop, as in the store's benchmark, so both carry the cost of
        // making the text.
        std::string text = LargeText(++serial);
        db.Exec("BEGIN IMMEDIATE");
        db.InsertText("CD[0]", text);
        db.Exec("COMMIT");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LargeTextBytes));
}
BENCHMARK(BM_BareTransaction200kBText)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace wf
