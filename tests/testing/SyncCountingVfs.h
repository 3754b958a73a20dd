/*
 * Wraps SQLite's default file system in a copy whose function table forwards to the original. Each
 * file SQLite opens through it is a small header followed by the original's own file object, and
 * the header's method table forwards reads, writes and locks to that object while counting syncs
 * on the way. The callbacks are plain C functions with no object passed in, so they reach the
 * counters and the original through one static pointer. For that reason only one instance may live
 * at a time.
 */
#pragma once
// Counts the disk syncs SQLite asks for: while one of these lives, it is the default SQLite file
// system, passing every call on to the one it replaced and counting each xSync of a file opened
// through it. A connection opened before it, or still open after it ends, is not allowed: open the
// store after making it and close the store before it goes.
#include <sqlite3.h>

#include <cstring>

namespace canopy::testing {

class SyncCountingVfs {
public:
    SyncCountingVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // Set before registration, because every callback goes through this pointer.
        Self() = this;
        vfs_ = *real_;
        // Capped at 3, the newest layout filled in below, so SQLite does not use later fields
        // copied from the original. An original of version 2 stays at 2 and one of version 4 is
        // presented as 3.
        vfs_.iVersion = real_->iVersion < 3 ? real_->iVersion : 3;
        // SQLite allocates this many bytes per open file, so it must hold the header and the
        // original's file object behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "canopy-sync-counting";
        vfs_.pAppData = nullptr;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int dirSync) {
            return Real()->xDelete(Real(), name, dirSync);
        };
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return Real()->xAccess(Real(), name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return Real()->xFullPathname(Real(), name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs*, const char* name) { return Real()->xDlOpen(Real(), name); };
        vfs_.xDlError = [](sqlite3_vfs*, int n, char* out) { Real()->xDlError(Real(), n, out); };
        vfs_.xDlSym = [](sqlite3_vfs*, void* lib, const char* name) {
            return Real()->xDlSym(Real(), lib, name);
        };
        vfs_.xDlClose = [](sqlite3_vfs*, void* lib) { Real()->xDlClose(Real(), lib); };
        vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) { return Real()->xRandomness(Real(), n, out); };
        vfs_.xSleep = [](sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); };
        vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
            return Real()->xGetLastError(Real(), n, out);
        };
        // Fields of later versions are replaced only if the original has them, as the forwarding
        // call would otherwise have no function to reach.
        if (vfs_.iVersion >= 2)
            vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
                return Real()->xCurrentTimeInt64(Real(), out);
            };
        if (vfs_.iVersion >= 3) {
            vfs_.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
                return Real()->xSetSystemCall(Real(), name, call);
            };
            vfs_.xGetSystemCall = [](sqlite3_vfs*, const char* name) {
                return Real()->xGetSystemCall(Real(), name);
            };
            vfs_.xNextSystemCall = [](sqlite3_vfs*, const char* name) {
                return Real()->xNextSystemCall(Real(), name);
            };
        }
        // The 1 makes this the default, so connections that name no file system use it. It comes
        // last, when the table is complete.
        sqlite3_vfs_register(&vfs_, 1);
    }
    // After this the static pointer is null, and a callback from a file still open would
    // dereference it.
    ~SyncCountingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        Self() = nullptr;
    }
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    // Syncs asked for since this was made: of any file, and of write-ahead logs alone.
    [[nodiscard]] int syncs() const { return syncs_; }
    // These are counted in syncs() too: one sync of a log and one of the database file give
    // syncs() 2 and logSyncs() 1.
    [[nodiscard]] int logSyncs() const { return logSyncs_; }

private:
    // The header at the front of SQLite's file buffer. base must stay the first member, because
    // SQLite sees the buffer as a sqlite3_file and the callbacks cast that pointer back to File.
    struct File {
        sqlite3_file base;
        bool log;
        // The original's file object starts right after the header, in the extra space that
        // szOsFile reserves.
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static SyncCountingVfs*& Self() {
        static SyncCountingVfs* self = nullptr;
        return self;
    }
    // Forwarded calls pass this structure and not the one SQLite handed in, since the original may
    // depend on its own pAppData, which is cleared in the copy.
    static sqlite3_vfs* Real() { return Self()->real_; }
    static sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
    static const sqlite3_io_methods* M(sqlite3_file* f) { return RealOf(f)->pMethods; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        // Clears the header only, leaving base.pMethods null until the original has opened the
        // file.
        std::memset(f, 0, sizeof(File));
        // xSync is not told what kind of file it gets, so the kind is noted here from the open
        // flags.
        f->log = (flags & SQLITE_OPEN_WAL) != 0;
        const int rc = Real()->xOpen(Real(), name, f->real(), flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open. Following the
        // original's pMethods and not rc means its file is closed exactly when it expects to be.
        if (f->real()->pMethods != nullptr)
            f->base.pMethods = &Methods();
        return rc;
    }

    static const sqlite3_io_methods& Methods() {
        // The entries are positional and must keep the order of sqlite3_io_methods, starting with
        // the version. One table serves all files, since what differs between them is in their
        // headers.
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) { return M(f)->xClose(RealOf(f)); },
            [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
                return M(f)->xRead(RealOf(f), out, n, at);
            },
            [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
                return M(f)->xWrite(RealOf(f), in, n, at);
            },
            [](sqlite3_file* f, sqlite3_int64 size) { return M(f)->xTruncate(RealOf(f), size); },
            [](sqlite3_file* f, int flags) {
                // Counted before forwarding, so a sync that then fails is included.
                ++Self()->syncs_;
                if (reinterpret_cast<File*>(f)->log)
                    ++Self()->logSyncs_;
                return M(f)->xSync(RealOf(f), flags);
            },
            [](sqlite3_file* f, sqlite3_int64* size) { return M(f)->xFileSize(RealOf(f), size); },
            [](sqlite3_file* f, int lock) { return M(f)->xLock(RealOf(f), lock); },
            [](sqlite3_file* f, int lock) { return M(f)->xUnlock(RealOf(f), lock); },
            [](sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(RealOf(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(RealOf(f), op, arg); },
            [](sqlite3_file* f) { return M(f)->xSectorSize(RealOf(f)); },
            [](sqlite3_file* f) { return M(f)->xDeviceCharacteristics(RealOf(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return M(f)->xShmMap(RealOf(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return M(f)->xShmLock(RealOf(f), offset, n, flags);
            },
            [](sqlite3_file* f) { M(f)->xShmBarrier(RealOf(f)); },
            [](sqlite3_file* f, int remove) { return M(f)->xShmUnmap(RealOf(f), remove); },
            [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                // The table claims version 3 whatever the original's file supports, so an older
                // one has no xFetch to call. A null page with SQLITE_OK tells SQLite to use xRead
                // instead.
                if (M(f)->iVersion < 3) {
                    *out = nullptr;
                    return SQLITE_OK;
                }
                return M(f)->xFetch(RealOf(f), at, n, out);
            },
            [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                // Matches xFetch: with an older original no page was handed out, so there is
                // nothing to give back.
                return M(f)->iVersion < 3 ? SQLITE_OK : M(f)->xUnfetch(RealOf(f), at, p);
            },
        };
        return methods;
    }

    // Belongs to SQLite and is neither copied back to nor freed here.
    sqlite3_vfs* real_ = nullptr;
    // SQLite keeps a pointer to this member while it is registered, so the object must not move,
    // hence the deleted copy operations.
    sqlite3_vfs vfs_{};
    int syncs_ = 0;
    int logSyncs_ = 0;
};

}  // namespace canopy::testing
