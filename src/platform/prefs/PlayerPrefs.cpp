#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/log/Debug.h"

namespace canopy {
namespace {

namespace fs = std::filesystem;

// Marks a database as ours, so a foreign SQLite file is recognised rather than written over.
constexpr int kApplicationId = 0x43445046;  // "CDPF"
constexpr int kSchemaVersion = 1;

enum class Kind : int { Int = 0, Float = 1, Text = 2 };

// A value to store: its kind and the field of that kind.
struct Value {
    Kind kind = Kind::Int;
    int integer = 0;
    double number = 0;
    std::string_view text;

    void Bind(sqlite3_stmt* s, int i) const {
        switch (kind) {
            case Kind::Int:
                sqlite3_bind_int(s, i, integer);
                break;
            case Kind::Float:
                sqlite3_bind_double(s, i, number);
                break;
            case Kind::Text:
                sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
        }
    }
};

enum class OpenResult { Ok, Corrupt, NoAccess, Foreign, Held, Layout };

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

bool IsCorruptCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

bool IsHeldCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The statements the store runs; a file of ours must take every one of them.
constexpr const char* kSql[] = {
    "SELECT kind, value FROM prefs WHERE key = ?1",
    ("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// Runs a statement that returns at most one row on `db`, keeping its first column as text; on an
// error its message goes to `error`.
int QueryOn(sqlite3* db, const char* sql, std::string* firstColumn, std::string& error) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW && firstColumn != nullptr) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            *firstColumn = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        while (rc == SQLITE_ROW) rc = sqlite3_step(s);
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        error = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Local time as 20250131-235959 for the name of a file moved aside.
std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

class Store {
public:
    ~Store() { CloseDb(); }

    void EnsureOpen() {
        if (db_ == nullptr)
            OpenPath(PlayerPrefs::DefaultPath());
    }

    PlayerPrefs::OpenStatus OpenPath(const std::string& path) {
        CloseDb();
        path_.clear();
        problem_.clear();
        if (path.empty()) {
            problem_ = "no place for the preferences file";
            Debug::LogError(
                "PlayerPrefs: no place for the preferences file (neither XDG_DATA_HOME nor HOME is set); "
                "running without persistence");
            OpenMemory();
            return PlayerPrefs::OpenStatus::MemoryOnly;
        }
        OpenResult result = TryOpenFile(path);
        if (result == OpenResult::Foreign) {
            problem_ = lastError_;
            Debug::LogError("PlayerPrefs: the file '" + path + "' is not a preferences store of this game (" +
                            lastError_ + "); it is left as it is, and preferences are not kept");
            OpenMemory();
            return PlayerPrefs::OpenStatus::Refused;
        }
        if (result == OpenResult::Held) {
            problem_ = lastError_;
            Debug::LogError("PlayerPrefs: another program holds the preferences file '" + path + "' (" +
                            lastError_ + "); it is left as it is, and preferences are not kept");
            OpenMemory();
            return PlayerPrefs::OpenStatus::Held;
        }
        if (result == OpenResult::Layout) {
            problem_ = lastError_;
            Debug::LogError("PlayerPrefs: the preferences file '" + path + "' is this game's, but " +
                            lastError_ + "; it is left as it is, and progress is not saved");
            OpenMemory();
            return PlayerPrefs::OpenStatus::MemoryOnly;
        }
        bool movedAside = false;
        if (result == OpenResult::Corrupt) {
            const std::string aside = MoveAside(path);
            if (aside.empty()) {
                problem_ = lastError_ + ", and it could not be moved aside";
                Debug::LogError("PlayerPrefs: the preferences file '" + path + "' is not a readable store (" +
                                lastError_ + ") and could not be moved aside; running without persistence");
                OpenMemory();
                return PlayerPrefs::OpenStatus::MemoryOnly;
            }
            movedAside = true;
            Debug::LogError("PlayerPrefs: the preferences file '" + path + "' is not a readable store (" +
                            lastError_ + "); moved it to '" + aside + "' and started an empty store");
            result = TryOpenFile(path);
        }
        if (result != OpenResult::Ok) {
            problem_ = lastError_;
            OpenMemory();
            // Progress that can still be read is played with, even where nothing can be written (a
            // read-only file or mount): the game must not pretend the player starts afresh.
            const bool read = db_ != nullptr && access(path.c_str(), R_OK) == 0 && CopyFromReadOnly(path);
            Debug::LogError("PlayerPrefs: cannot write the preferences file '" + path + "' (" + lastError_ +
                            (read ? "); read what it holds, running without persistence"
                                  : "); running without persistence"));
            return PlayerPrefs::OpenStatus::MemoryOnly;
        }
        path_ = path;
        return movedAside ? PlayerPrefs::OpenStatus::MovedAside : PlayerPrefs::OpenStatus::Opened;
    }

    void CloseDb() {
        if (inTransaction_)
            CommitBatch();
        for (sqlite3_stmt*& s : statements_) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        if (db_ != nullptr) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        path_.clear();
        throwaway_ = false;
        unsynced_ = false;
    }

    // A store of this run alone, in memory, on purpose: nothing to report.
    void OpenThrowaway() {
        CloseDb();
        problem_.clear();
        OpenMemory();
        throwaway_ = true;
    }
    [[nodiscard]] bool throwaway() const { return throwaway_ && db_ != nullptr; }

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }
    [[nodiscard]] bool open() const { return db_ != nullptr; }

    // Reads the row of `key`; false when absent or stored as another kind. On true, `stmt` is left on
    // the row (column 0) for the caller to read, and must be reset.
    sqlite3_stmt* Find(std::string_view key, Kind kind) {
        EnsureOpen();
        sqlite3_stmt* s = Statement(kSelect);
        if (s == nullptr)
            return nullptr;
        BindKey(s, key);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW && sqlite3_column_int(s, 0) == static_cast<int>(kind))
            return s;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            Report("read", key, rc);
        sqlite3_reset(s);
        return nullptr;
    }

    void Write(std::string_view key, const Value& value) { Change(Store::kUpsert, key, &value); }

    // Runs one change of the store: an upsert of `value` under `key`, a delete of `key`, or a
    // delete of every key. Inside a batch the change joins the batch's transaction on the file (begun
    // by the first change) and is kept until the batch is committed; should the file fail before
    // then, it is made again in memory.
    void Change(int which, std::string_view key, const Value* value) {
        EnsureOpen();
        if (depth_ > 0 && !inTransaction_ && !path_.empty()) {
            // BEGIN IMMEDIATE takes the write lock now, so another program holding the file shows
            // here rather than at the commit.
            const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                Report("write", key, rc);
                FileFailed(rc);
            } else {
                inTransaction_ = true;
            }
        }
        sqlite3_stmt* s = Statement(which);
        if (s == nullptr)
            return;
        if (which != kDeleteAll)
            BindKey(s, key);
        if (value != nullptr) {
            sqlite3_bind_int(s, 2, static_cast<int>(value->kind));
            value->Bind(s, 3);
        }
        // Outside a transaction each statement commits on its own: when this returns, the value is
        // in the file's write-ahead log.
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) {
            if (inTransaction_) {
                Pending& kept = pending_.emplace_back();
                kept.which = which;
                kept.key = key;
                if (value != nullptr) {
                    kept.kind = value->kind;
                    kept.integer = value->integer;
                    kept.number = value->number;
                    kept.text = value->text;
                }
            } else if (!path_.empty()) {
                unsynced_ = true;
            }
            return;
        }
        Report(which == kUpsert ? "write" : which == kDelete ? "delete" : "clear", key, rc);
        if (!path_.empty()) {
            FileFailed(rc);
            Change(which, key, value);
        }
    }

    void BeginBatch() { ++depth_; }

    // Commits the outermost batch's transaction: the moment's changes are in the file together, or,
    // when the file fails now, in memory together, and that is reported.
    void EndBatch() {
        if (depth_ == 0 || --depth_ > 0)
            return;
        CommitBatch();
    }

    // Forces what has been committed to the file onto the disk: the write-ahead log is synced, so a
    // power cut or a crash of the whole system afterwards loses none of it. Inside a batch, done when
    // the batch is committed.
    bool Sync() {
        if (inTransaction_) {
            syncAtCommit_ = true;
            return true;
        }
        if (db_ == nullptr || path_.empty() || !unsynced_)
            return true;
        sqlite3_file* log = nullptr;
        int rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
        if (rc == SQLITE_OK && log != nullptr && log->pMethods != nullptr)
            rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
        if (rc != SQLITE_OK) {
            Debug::LogError("PlayerPrefs: cannot sync the preferences file '" + path_ +
                            "' to the disk: " + sqlite3_errstr(rc));
            return false;
        }
        unsynced_ = false;
        return true;
    }

    static constexpr int kSelect = 0;
    static constexpr int kUpsert = 1;
    static constexpr int kDelete = 2;
    static constexpr int kDeleteAll = 3;

private:
    // A change made inside the open batch, kept until the batch is committed.
    struct Pending {
        int which = kUpsert;
        std::string key;
        Kind kind = Kind::Int;
        int integer = 0;
        double number = 0;
        std::string text;
    };

    void CommitBatch() {
        syncAtCommit_ = syncAtCommit_ && inTransaction_;
        if (!inTransaction_) {
            pending_.clear();
            return;
        }
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            inTransaction_ = false;
            pending_.clear();
            unsynced_ = true;
            if (syncAtCommit_) {
                syncAtCommit_ = false;
                Sync();
            }
            return;
        }
        Debug::LogError("PlayerPrefs: committing " + std::to_string(pending_.size()) + " changes to '" +
                        path_ + "' failed: " + sqlite3_errstr(rc) + " (" + sqlite3_errmsg(db_) + ")");
        FileFailed(rc);
    }

    // The file stopped taking writes (another program holds it, the disk went read-only or full, its
    // table changed under us): carry on in memory with what it held and what the open batch changed,
    // and say once that nothing is kept now.
    void FileFailed(int rc) {
        const std::string was = path_;
        if (inTransaction_ && sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
        syncAtCommit_ = false;
        unsynced_ = false;
        std::vector<Pending> redo;
        redo.swap(pending_);
        MoveToMemory();
        Debug::LogError("PlayerPrefs: the preferences file '" + was + "' no longer takes writes" +
                        (IsHeldCode(rc) ? " (another program holds it)" : "") +
                        "; running without persistence");
        for (const Pending& change : redo) {
            const Value value{change.kind, change.integer, change.number, change.text};
            Change(change.which, change.key, change.which == kUpsert ? &value : nullptr);
        }
    }

    // Copies every row of `from` (a "prefs" table of ours) into the open store; false when nothing
    // could be read.
    bool CopyRows(sqlite3* from) {
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(from, "SELECT key, kind, value FROM prefs", -1, &read, nullptr) != SQLITE_OK) {
            sqlite3_finalize(read);
            return false;
        }
        sqlite3_stmt* write = nullptr;
        if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                               &write, nullptr) != SQLITE_OK) {
            sqlite3_finalize(read);
            sqlite3_finalize(write);
            return false;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
            for (int i = 0; i < 3; ++i) sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        return rc == SQLITE_DONE;
    }

    // "file:" URI of a path, so SQLite's read-only and immutable switches can be given.
    static std::string FileUri(const std::string& path) {
        static const char* const kHex = "0123456789ABCDEF";
        std::string uri = "file:";
        for (const char c : path) {
            const auto u = static_cast<unsigned char>(c);
            if (std::isalnum(u) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
                uri += c;
            } else {
                uri += '%';
                uri += kHex[u >> 4];
                uri += kHex[u & 0xf];
            }
        }
        return uri;
    }

    // Reads a store file that cannot be opened for writing into the in-memory store. A read-only
    // open needs the write-ahead log's index file beside it; on a read-only mount where there is
    // none, the file is read as immutable (as it was last closed).
    bool CopyFromReadOnly(const std::string& path) {
        for (const char* mode : {"?mode=ro", "?immutable=1"}) {
            sqlite3* from = nullptr;
            const std::string uri = FileUri(path) + mode;
            bool ok = sqlite3_open_v2(uri.c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                      SQLITE_OK;
            if (ok) {
                sqlite3_busy_timeout(from, 500);
                sqlite3_stmt* id = nullptr;
                ok = sqlite3_prepare_v2(from, "PRAGMA application_id", -1, &id, nullptr) == SQLITE_OK &&
                     sqlite3_step(id) == SQLITE_ROW && sqlite3_column_int(id, 0) == kApplicationId;
                sqlite3_finalize(id);
                ok = ok && CopyRows(from);
            }
            sqlite3_close(from);
            if (ok)
                return true;
        }
        return false;
    }

    // Leaves the file for an in-memory store holding what the file held (as far as it reads).
    void MoveToMemory() {
        sqlite3* file = db_;
        for (sqlite3_stmt*& st : statements_) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        db_ = nullptr;
        OpenMemory();
        if (db_ != nullptr)
            CopyRows(file);
        sqlite3_close(file);
    }

    static void BindKey(sqlite3_stmt* s, std::string_view key) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    void Report(const char* what, std::string_view key, int rc) {
        Debug::LogError("PlayerPrefs: " + std::string(what) + " of '" + std::string(key) + "' failed in '" +
                        (path_.empty() ? std::string("memory") : path_) + "': " + sqlite3_errstr(rc) + " (" +
                        sqlite3_errmsg(db_) + ")");
    }

    sqlite3_stmt* Statement(int which) {
        if (db_ == nullptr)
            return nullptr;
        sqlite3_stmt*& s = statements_[which];
        if (s == nullptr) {
            const int rc = sqlite3_prepare_v3(db_, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
            if (rc != SQLITE_OK) {
                Debug::LogError(std::string("PlayerPrefs: cannot prepare a statement: ") +
                                sqlite3_errmsg(db_));
                s = nullptr;
            }
        }
        return s;
    }

    // Runs a statement that returns at most one row, keeping its first column as text.
    int Query(const char* sql, std::string* firstColumn = nullptr) {
        return QueryOn(db_, sql, firstColumn, lastError_);
    }

    OpenResult Fail(int rc) {
        if (lastError_.empty())
            lastError_ = sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        if (IsHeldCode(rc)) {
            lastError_ = "it is locked: " + lastError_;
            return OpenResult::Held;
        }
        return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::NoAccess;
    }

    // Whose is the file? Found out without writing to it, its write-ahead log or its index: through
    // SQLite's header, then a read-only connection that never checkpoints (a read-write one would
    // fold another program's log into its file and remove the log when it closes). Ok: ours, or
    // blank, or nothing could be told (the read-write open then decides).
    OpenResult Identify(const std::string& path) {
        std::error_code ec;
        std::error_code walEc;
        const bool emptyLog = fs::file_size(path + "-wal", walEc) == 0 || walEc;
        const bool emptyFile = fs::file_size(path, ec) == 0 || ec;
        if (emptyFile && emptyLog)
            return OpenResult::Ok;  // absent or empty, with no log: a new store is made of it
        if (emptyFile) {
            // Ours always has its first page in the file; a log beside an empty file is someone
            // else's, and opening it would remove that log.
            lastError_ = "an empty file with another program's write-ahead log beside it";
            return OpenResult::Foreign;
        }
        std::string header(16, '\0');
        {
            std::ifstream in(path, std::ios::binary);
            in.read(header.data(), static_cast<std::streamsize>(header.size()));
            if (in.gcount() < static_cast<std::streamsize>(header.size()) ||
                header != std::string("SQLite format 3\0", 16)) {
                lastError_ = "not an SQLite database";
                return OpenResult::Corrupt;
            }
        }
        sqlite3* db = nullptr;
        const std::string uri = FileUri(path) + "?mode=ro";
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string appId;
        std::string version;
        std::string tables;
        std::string error;
        if (rc == SQLITE_OK) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, 2000);
            if ((rc = QueryOn(db, "PRAGMA application_id", &appId, error)) == SQLITE_OK &&
                (rc = QueryOn(db, "PRAGMA user_version", &version, error)) == SQLITE_OK) {
                rc = QueryOn(db, "SELECT count(*) FROM sqlite_master", &tables, error);
            }
        } else if (db != nullptr) {
            error = sqlite3_errmsg(db);
        }
        sqlite3_close(db);
        if (rc != SQLITE_OK) {
            lastError_ = error.empty() ? sqlite3_errstr(rc) : error;
            if (IsHeldCode(rc)) {
                lastError_ = "it is locked: " + lastError_;
                return OpenResult::Held;
            }
            return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Ok;
        }
        const bool ours = appId == std::to_string(kApplicationId);
        const bool blank = appId == "0" && version == "0" && tables == "0";
        if (!ours && !blank) {
            lastError_ = "an SQLite database of another program: application id " + appId +
                         ", user version " + version + ", " + tables + " schema entries";
            return OpenResult::Foreign;
        }
        return OpenResult::Ok;
    }

    // Our table, where there is one, must have our columns and take every statement of the store; a
    // file of ours with another layout (a later version's, or one edited by hand) is not written to.
    OpenResult CheckLayout() {
        std::string found;
        int rc = Query("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &found);
        if (rc != SQLITE_OK)
            return Fail(rc);
        if (found == "0")
            return OpenResult::Ok;  // made below
        std::string columns;
        rc = Query(
            "SELECT group_concat(name || ':' || pk, ',') FROM "
            "(SELECT name, pk FROM pragma_table_info('prefs') ORDER BY name)",
            &columns);
        if (rc != SQLITE_OK)
            return Fail(rc);
        if (columns != "key:1,kind:0,value:0") {
            lastError_ = "its prefs table has another layout (columns " + columns + ")";
            sqlite3_close(db_);
            db_ = nullptr;
            return OpenResult::Layout;
        }
        for (const char* sql : kSql) {
            sqlite3_stmt* s = nullptr;
            rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
            sqlite3_finalize(s);
            if (rc != SQLITE_OK) {
                lastError_ = std::string("its prefs table has another layout (") + sqlite3_errmsg(db_) + ")";
                sqlite3_close(db_);
                db_ = nullptr;
                return OpenResult::Layout;
            }
        }
        return OpenResult::Ok;
    }

    OpenResult TryOpenFile(const std::string& path) {
        lastError_.clear();
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) {
            fs::create_directories(parent, ec);
            if (ec) {
                lastError_ = "cannot create the folder '" + parent.string() + "': " + ec.message();
                return OpenResult::NoAccess;
            }
        }
        // SQLite would quietly open a write-protected file read-only; find out before trusting it.
        if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), R_OK | W_OK) != 0) {
            lastError_ = std::string("no permission to read and write it: ") + std::strerror(errno);
            return OpenResult::NoAccess;
        }
        if (const OpenResult whose = Identify(path); whose != OpenResult::Ok)
            return whose;
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            lastError_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            return Fail(rc);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 2000);
        if (sqlite3_db_readonly(db_, "main") == 1) {
            lastError_ = "the file is read-only";
            return Fail(SQLITE_READONLY);
        }
        // Whose file is it? Ours carries our application id; a new one is blank (no id, no version,
        // no tables). Anything else belongs to some other program and is neither written nor moved,
        // even when it is damaged: only a damaged store of ours, or a file SQLite cannot read at all,
        // is moved aside.
        std::string appId;
        std::string version;
        std::string tables;
        if ((rc = Query("PRAGMA application_id", &appId)) != SQLITE_OK)
            return Fail(rc);
        if ((rc = Query("PRAGMA user_version", &version)) != SQLITE_OK)
            return Fail(rc);
        if ((rc = Query("SELECT count(*) FROM sqlite_master", &tables)) != SQLITE_OK)
            return Fail(rc);
        const bool ours = appId == std::to_string(kApplicationId);
        const bool blank = appId == "0" && version == "0" && tables == "0";
        if (!ours && !blank) {
            lastError_ = "an SQLite database of another program: application id " + appId +
                         ", user version " + version + ", " + tables + " schema entries";
            sqlite3_close(db_);
            db_ = nullptr;
            return OpenResult::Foreign;
        }
        std::string check;
        if ((rc = Query("PRAGMA quick_check", &check)) != SQLITE_OK)
            return Fail(rc);
        if (check != "ok") {
            lastError_ = "integrity check: " + check;
            return Fail(SQLITE_CORRUPT);
        }
        if (const OpenResult layout = CheckLayout(); layout != OpenResult::Ok)
            return layout;
        // Only now that the file is known to be ours (or empty) may anything be written to it; even
        // switching the journal mode rewrites its header.
        std::string mode;
        if ((rc = Query("PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK)
            return Fail(rc);
        if (mode != "wal") {
            lastError_ = "cannot switch to write-ahead logging (journal mode " + mode + ")";
            return Fail(SQLITE_CANTOPEN);
        }
        // A commit is in the write-ahead log when it returns, which a crash or a kill of the program
        // cannot take back; the log itself goes to the disk at Save, at each checkpoint and when the
        // store is closed (see PlayerPrefs.h).
        if ((rc = Query("PRAGMA synchronous = NORMAL")) != SQLITE_OK)
            return Fail(rc);
        if ((rc = Query(
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "value) WITHOUT ROWID")) != SQLITE_OK) {
            return Fail(rc);
        }
        const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId);
        if ((rc = Query(stamp.c_str())) != SQLITE_OK)
            return Fail(rc);
        const std::string versionStamp = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if ((rc = Query(versionStamp.c_str())) != SQLITE_OK)
            return Fail(rc);
        return OpenResult::Ok;
    }

    void OpenMemory() {
        path_.clear();
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK ||
            Query("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT "
                  "ROWID") != SQLITE_OK) {
            Debug::LogError("PlayerPrefs: cannot even make an in-memory store; preferences are not kept");
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

    // Renames the file (and its write-ahead log, which belongs to it) to "<path>.corrupt-<time>",
    // never replacing an earlier one. Returns the new name, or "" when it could not be moved.
    static std::string MoveAside(const std::string& path) {
        const std::string base = path + ".corrupt-" + TimeStamp();
        std::string target = base;
        for (int n = 2; fs::exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
        std::error_code ec;
        fs::rename(path, target, ec);
        if (ec)
            return {};
        for (const char* side : {"-wal", "-shm"}) {
            std::error_code ignored;
            if (fs::exists(path + side, ignored))
                fs::rename(path + side, target + side, ignored);
        }
        return target;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[4] = {};
    int depth_ = 0;               // batches open (nested ones join the outermost)
    bool inTransaction_ = false;  // the open batch has begun its transaction on the file
    bool syncAtCommit_ = false;   // Save was asked for inside the batch
    bool unsynced_ = false;       // commits on the file since it was last synced
    std::vector<Pending> pending_;
    std::string path_;
    std::string lastError_;
    std::string problem_;
    bool throwaway_ = false;
};

Store& TheStore() {
    // process-lifetime: opened and closed by the program (Open, Close), as a test's fixture does
    static Store store;
    return store;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Store& store = TheStore();
    sqlite3_stmt* s = store.Find(key, Kind::Int);
    if (s == nullptr)
        return defaultValue;
    const int value = sqlite3_column_int(s, 1);
    sqlite3_reset(s);
    return value;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    TheStore().Write(key, Value{Kind::Int, value, 0, {}});
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Store& store = TheStore();
    sqlite3_stmt* s = store.Find(key, Kind::Float);
    if (s == nullptr)
        return defaultValue;
    const auto value = static_cast<float>(sqlite3_column_double(s, 1));
    sqlite3_reset(s);
    return value;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    TheStore().Write(key, Value{Kind::Float, 0, value, {}});
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& store = TheStore();
    sqlite3_stmt* s = store.Find(key, Kind::Text);
    if (s == nullptr)
        return std::string(defaultValue);
    const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 1));
    std::string value(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    sqlite3_reset(s);
    return value;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    TheStore().Write(key, Value{Kind::Text, 0, 0, value});
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& store = TheStore();
    for (Kind kind : {Kind::Int, Kind::Float, Kind::Text}) {
        if (sqlite3_stmt* s = store.Find(key, kind)) {
            sqlite3_reset(s);
            return true;
        }
    }
    return false;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    TheStore().Change(Store::kDelete, key, nullptr);
}

void PlayerPrefs::DeleteAll() {
    TheStore().Change(Store::kDeleteAll, {}, nullptr);
}

bool PlayerPrefs::Save() {
    return TheStore().Sync();
}

PlayerPrefs::Batch::Batch() {
    TheStore().BeginBatch();
}

PlayerPrefs::Batch::~Batch() {
    TheStore().EndBatch();
}

PlayerPrefs::OpenStatus PlayerPrefs::Open(const std::string& path) {
    return TheStore().OpenPath(path);
}

void PlayerPrefs::OpenThrowaway() {
    TheStore().OpenThrowaway();
}

bool PlayerPrefs::IsThrowaway() {
    return TheStore().throwaway();
}

void PlayerPrefs::Close() {
    TheStore().CloseDb();
}

std::string PlayerPrefs::OpenProblem() {
    return TheStore().problem();
}

std::string PlayerPrefs::DefaultPath() {
    if (std::string setting = Env("CANOPY_PREFS"); !setting.empty())
        return setting;
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        return xdg + "/canopy-duel/prefs.sqlite";
    }
    if (std::string home = Env("HOME"); !home.empty())
        return home + "/.local/share/canopy-duel/prefs.sqlite";
    return {};
}

std::string PlayerPrefs::CurrentPath() {
    return TheStore().path();
}

bool PlayerPrefs::IsPersistent() {
    Store& store = TheStore();
    store.EnsureOpen();
    return !store.path().empty();
}

}  // namespace canopy
