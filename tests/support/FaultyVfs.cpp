/*
 * Puts a shim in front of SQLite's default file system so that tests can make chosen file
 * operations fail. While a FaultyVfs lives it is the default; its Open wraps each real file in a
 * FaultyFile, and SQLite then calls the method table here, which either returns the armed fault's
 * error or forwards to the real file. Connections opened through it must be closed before it is
 * destroyed, because their files point back to it.
 */
#include "FaultyVfs.h"

#include <gtest/gtest.h>

namespace wf::test {

namespace {

// Our file, with the real one's state right behind it in the memory SQLite gives us.
struct FaultyFile {
    // Must stay the first member: SQLite only knows the file by a pointer to this base, and the
    // casts below turn that pointer back into a FaultyFile.
    sqlite3_file Base;
    sqlite3_file* Real;
    const FaultyVfs* Vfs;
};

sqlite3_file* RealOf(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->Real;
}
// The fault is looked up on each call, so arming or clearing one also affects files that are
// already open.
bool Armed(sqlite3_file* file, FaultyVfs::Fault fault) {
    return reinterpret_cast<FaultyFile*>(file)->Vfs->Armed() == fault;
}

int Close(sqlite3_file* file) {
    return RealOf(file)->pMethods->xClose(RealOf(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (Armed(file, FaultyVfs::Fault::ReadFails)) {
        return SQLITE_IOERR_READ;
    }
    return RealOf(file)->pMethods->xRead(RealOf(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Returns before the real write, so nothing of this block reaches the disk. Unlike the open
    // faults, this one is not limited to the main database file.
    if (Armed(file, FaultyVfs::Fault::DiskFull)) {
        return SQLITE_FULL;
    }
    return RealOf(file)->pMethods->xWrite(RealOf(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return RealOf(file)->pMethods->xTruncate(RealOf(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    return RealOf(file)->pMethods->xSync(RealOf(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return RealOf(file)->pMethods->xFileSize(RealOf(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return RealOf(file)->pMethods->xLock(RealOf(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return RealOf(file)->pMethods->xUnlock(RealOf(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return RealOf(file)->pMethods->xCheckReservedLock(RealOf(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return RealOf(file)->pMethods->xFileControl(RealOf(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return RealOf(file)->pMethods->xSectorSize(RealOf(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return RealOf(file)->pMethods->xDeviceCharacteristics(RealOf(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    // WAL mode keeps its index in this shared memory, so the fault hits databases using WAL.
    if (Armed(file, FaultyVfs::Fault::ShmFails)) {
        return SQLITE_IOERR_SHMSIZE;
    }
    return RealOf(file)->pMethods->xShmMap(RealOf(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return RealOf(file)->pMethods->xShmLock(RealOf(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    RealOf(file)->pMethods->xShmBarrier(RealOf(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return RealOf(file)->pMethods->xShmUnmap(RealOf(file), deleteFlag);
}
// Version 2: no memory-mapped pages, so every read goes through Read, where the fault is.
const sqlite3_io_methods Methods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

} // namespace

// Copying the real file system keeps its entries for deleting, checking paths, time and the rest;
// only the fields set below differ.
FaultyVfs::FaultyVfs() : _real(sqlite3_vfs_find(nullptr)), _vfs(*_real) {
    _vfs.zName = "wayfare-test-faulty";
    // SQLite allocates this many bytes per file, so both states must fit: 24 for ours and 120 for
    // the real one would give 144.
    _vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + _real->szOsFile;
    _vfs.pNext = nullptr;
    // Open is a static function and finds its object through this pointer, so the object must stay
    // at the same address while registered.
    _vfs.pAppData = this;
    _vfs.xOpen = Open;
    if (sqlite3_vfs_register(&_vfs, 1) != SQLITE_OK) {
        ADD_FAILURE() << "cannot register the faulty SQLite file system";
    }
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&_vfs);
    // Registering the real file system again with the default flag makes it the default once more.
    sqlite3_vfs_register(_real, 1);
}

int FaultyVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // SQLite calls xClose after a failed open only if the methods are set, so they stay null until
    // the real open has succeeded.
    faulty->Base.pMethods = nullptr;
    faulty->Real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    faulty->Vfs = self;
    const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (mainDb && self->_fault == Fault::OpenFails) {
        return SQLITE_CANTOPEN;
    }
    if (mainDb && self->_fault == Fault::OpensReadOnly) {
        // The other flag bits are kept: 0x106 (main database, create, read-write) becomes 0x101
        // (main database, read-only).
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = self->_real->xOpen(self->_real, name, faulty->Real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite will not close this file, as our methods are still null, so a real file that set
        // its own methods is closed here.
        if (faulty->Real->pMethods) {
            faulty->Real->pMethods->xClose(faulty->Real);
        }
        return rc;
    }
    faulty->Base.pMethods = &Methods;
    return SQLITE_OK;
}

} // namespace wf::test
