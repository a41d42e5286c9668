// Helpers shared by the store tests: whole-file writes and raw SQL (the scratch folder and
// whole-file reads are support/TempFolder.h).
#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace wf::test {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain SQLite connection for preparing files and looking inside them behind the store's back.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& path) {
        if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(_db);
        }
    }
    ~RawDb() { sqlite3_close(_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs the statements; true when they all succeed.
    bool Exec(const std::string& sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error);
        if (error) {
            _lastError = error;
            sqlite3_free(error);
        }
        return rc == SQLITE_OK;
    }

    // The integer result of a one-value query, or -1 when it fails.
    long long QueryInt(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        long long result = -1;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
        return result;
    }

    const std::string& LastError() const { return _lastError; }

private:
    sqlite3* _db = nullptr;
    std::string _lastError;
};

} // namespace wf::test
