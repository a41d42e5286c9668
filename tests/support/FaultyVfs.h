// A SQLite file system for tests that passes everything to the real one except the one failure a
// test arms: a disk that is full, a read that fails, a file that cannot be opened or only read.
//
// While it lives it is SQLite's default, so the store under test uses it without knowing; the real
// one is the default again after it. Owns its registration; one at a time.
#pragma once

#include <sqlite3.h>

namespace wf::test {

class FaultyVfs {
public:
    enum class Fault {
        None,
        OpenFails,     // the database file cannot be opened (SQLITE_CANTOPEN)
        OpensReadOnly, // the database file opens for reading only, as a write-protected one does
        ReadFails,     // every read fails (SQLITE_IOERR_READ)
        DiskFull,      // every write fails (SQLITE_FULL)
        ShmFails,      // the shared-memory index cannot grow (SQLITE_IOERR_SHMSIZE)
    };

    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    void Arm(Fault fault) { _fault = fault; }
    Fault Armed() const { return _fault; }

private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);

    sqlite3_vfs* _real;
    sqlite3_vfs _vfs;
    Fault _fault = Fault::None;
};

} // namespace wf::test
