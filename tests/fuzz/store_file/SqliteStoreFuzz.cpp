// Any bytes in the store's file are either opened and read, or moved aside for an empty store, or
// left where they are with the store in memory: never a crash or undefined behaviour, and never a
// loss of the player's bytes. Every key reads as one kind or as absent, and a change the store says
// it saved is found again when the folder is opened anew.
#include "fuzz/FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace wf;
using wf::fuzz::FuzzCheck;

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, emptied before each input.
test::TempFolder& Folder() {
    static test::TempFolder folder;
    return folder;
}

// The keys the file holds, as SQLite reads them without the store, read-only: what the store must
// either load or keep.
std::vector<std::string> KeysInFile(const fs::path& file) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    const std::string uri = "file:" + file.string() + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                keys.emplace_back(text ? std::string(text, std::size_t(sqlite3_column_bytes(select, 0)))
                                       : "");
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return keys;
}

// The files the store moved aside: prefs.corrupt-<time>.sqlite, without their -wal and -shm.
std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.corrupt-") && name.ends_with(".sqlite")) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// How many of the three kinds the key reads as: a getter that gives back neither of two defaults
// found a value of its kind.
int KindsHeld(const KeyValueStore& store, const std::string& key) {
    const bool isInt = store.GetInt(key, 1) != 1 || store.GetInt(key, 2) != 2;
    const bool isFloat = store.GetFloat(key, 1.0f) != 1.0f || store.GetFloat(key, 2.0f) != 2.0f;
    const bool isText = store.GetString(key, "a") != "a" || store.GetString(key, "b") != "b";
    return int(isInt) + int(isFloat) + int(isText);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetStderr(false); // every damaged input logs its move aside
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = Folder().Path();
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = folder / SqliteKeyValueStore::FileName;
    std::ofstream(file, std::ios::binary) << bytes;
    const std::vector<std::string> keys = KeysInFile(file);

    bool saved = false;
    {
        SqliteKeyValueStore store(folder);
        for (const std::string& key : keys) {
            if (store.HasKey(key)) {
                FuzzCheck(KindsHeld(store, key) == 1, "a key the store holds reads as one kind");
            } else {
                FuzzCheck(KindsHeld(store, key) == 0, "a key the store does not hold reads as absent");
            }
        }
        const std::vector<fs::path> aside = MovedAside(folder);
        FuzzCheck(aside.size() <= 1, "one damaged file is moved aside once");
        if (!aside.empty()) {
            FuzzCheck(test::ReadFile(aside.front()) == bytes, "a file moved aside keeps the player's bytes");
        } else if (!store.IsOpen()) {
            FuzzCheck(test::ReadFile(file) == bytes, "a file the store cannot open stays as it was");
        }
        store.SetString("fuzz.saved", "yes");
        saved = store.Flush();
    }
    if (saved) {
        SqliteKeyValueStore reopened(folder);
        FuzzCheck(reopened.GetString("fuzz.saved", "") == "yes", "a saved change is found when opened anew");
    }
    return 0;
}
