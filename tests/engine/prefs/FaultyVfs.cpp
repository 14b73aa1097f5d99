// FaultyVfs: every file method forwards to the real file; writes, syncs and locks count first.
#include "FaultyVfs.h"

#include <sqlite3.h>

namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    bool counting = false;
    // Counts from 1. Zero matches no call, because the counter has already been raised when the
    // two are compared.
    int failAt = 0;
    int calls = 0;
    bool failed = false;
    // Means something just while failed is true; arming again does not reset it.
    FaultyVfs::Call failedCall = FaultyVfs::Call::Write;
};

State& S() {
    // SQLite keeps pointers to the vfs and methods tables in here, so they need an address that
    // stays valid for the rest of the run.
    static State s;
    return s;
}

// Our file: the real one's bytes follow it in the same allocation.
struct File {
    // Must stay the first member: SQLite handles the file through a pointer to it, and the casts
    // between the two types rely on the shared address.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// True when this call is the one to fail.
bool Fault(FaultyVfs::Call c) {
    State& s = S();
    // Calls made while disarmed are neither counted nor failed.
    if (!s.counting) return false;
    ++s.calls;
    // Equality makes this a single fault: after Arm(3) calls 1 and 2 pass, call 3 fails and call 4
    // passes again, so recovery can reach the real file.
    if (s.calls != s.failAt) return false;
    s.failed = true;
    s.failedCall = c;
    return true;
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Returns before the real file is touched, so a failed write leaves none of its bytes behind.
    if (Fault(FaultyVfs::Call::Write)) return SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    if (Fault(FaultyVfs::Call::Sync)) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) {
    if (Fault(FaultyVfs::Call::Lock)) return SQLITE_IOERR_LOCK;
    return Real(f)->pMethods->xLock(Real(f), level);
}
// Not counted, so releasing a lock cannot use up the planned fault.
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Taking a lock counts; giving one back must always work.
    if ((flags & SQLITE_SHM_LOCK) && Fault(FaultyVfs::Call::Lock)) return SQLITE_IOERR_SHMLOCK;
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    State& s = S();
    File* file = reinterpret_cast<File*>(f);
    // The real file object starts right after ours; Install asks SQLite for enough room for both.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    // The real open gets its own VFS pointer and its own file object, so it knows nothing of the
    // wrapper.
    const int rc = s.real->xOpen(s.real, name, file->real, flags, outFlags);
    // No methods: SQLite will not call xClose, so neither may we.
    if (file->real->pMethods) file->base.pMethods = &s.methods;
    return rc;
}

}  // namespace

void FaultyVfs::Install() {
    State& s = S();
    // A second run would find our own VFS as the default and take it for the real one, and Open
    // would then call itself without end.
    if (s.real) return;
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;  // every VFS-level call (delete, access, time, ...) goes straight through
    s.vfs.zName = "faulty";
    // SQLite allocates this many bytes for each open file, which must cover our header plus
    // whatever the real VFS needs.
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.vfs.xOpen = Open;
    // The copied link belongs to the real VFS's place in SQLite's list; registering sets our own.
    s.vfs.pNext = nullptr;
    // Version 3 tells SQLite that the shared-memory and fetch entries are filled in; with version
    // 1 it would look no further than DeviceCharacteristics.
    s.methods = sqlite3_io_methods{3,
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
                                   Fetch,
                                   Unfetch};
    // The 1 makes this the default VFS, so databases opened without naming one go through it.
    sqlite3_vfs_register(&s.vfs, 1);
}

// The nth counted write, sync or lock from now on fails. Arm(0) counts without failing, so a trial
// run can show through Calls() how many fault points there are to try.
void FaultyVfs::Arm(int n) {
    State& s = S();
    s.counting = true;
    s.failAt = n;
    s.calls = 0;
    s.failed = false;
}

void FaultyVfs::Disarm() {
    // The call count and the failure record are kept, so they can still be read after disarming.
    S().counting = false;
    S().failAt = 0;
}

int FaultyVfs::Calls() { return S().calls; }
bool FaultyVfs::Failed() { return S().failed; }
// Check Failed() first: before any fault this answers Write, the initial value.
FaultyVfs::Call FaultyVfs::FailedCall() { return S().failedCall; }

const char* FaultyVfs::Name(Call c) {
    switch (c) {
        case Call::Write:
            return "write";
        case Call::Sync:
            return "sync";
        case Call::Lock:
            return "lock";
    }
    // Reached for a value outside the enumerators; the switch has no default.
    return "?";
}
