#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/prefs/PlayerPrefs.h"
#include "testing/PrefsFixture.h"
#include "testing/SyncCountingVfs.h"

namespace canopy {
namespace {

using testing::PrefsTest;
using testing::SyncCountingVfs;
namespace fs = std::filesystem;

// Returns the full paths of the entries in dir whose file name begins with prefix, in no
// particular order. Subfolders are not searched.
std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // starts-with test.
        if (name.rfind(prefix, 0) == 0)
            out.push_back(entry.path().string());
    }
    return out;
}

// A second connection sees each value as soon as its setter returns: nothing waits for Save or Close.
TEST_F(PrefsTest, EveryWriteIsCommittedInAWriteAheadLog) {
    const std::string path = File("store.sqlite");
    PlayerPrefs::Open(path);
    PlayerPrefs::SetString("Name", "archer");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Runs one query and returns the first column of its first row as text, or an empty string if
    // there is no row. SQLite converts numbers on the way, so a stored 12 compares as "12". The
    // text belongs to the statement and has to be copied before sqlite3_finalize.
    const auto scalar = [other](const char* sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(other, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    };
    // WAL mode is recorded in the database file, so a second connection sees it. It also lets this
    // reader stay open while the store goes on writing.
    EXPECT_EQ(scalar("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(scalar("SELECT value FROM prefs WHERE key = 'Name'"), "archer");
    // Written while the other connection is open. Each scalar call finalizes its statement, so the
    // next one starts a new read and sees this commit.
    PlayerPrefs::SetInt("Level", 12);
    EXPECT_EQ(scalar("SELECT value FROM prefs WHERE key = 'Level'"), "12");
    sqlite3_close(other);
}

// There is no Open call here: the first setter has to open the default file, and after Close the
// getter has to open it again by itself to find the 3.
TEST_F(PrefsTest, TheDefaultFileIsOpenedOnFirstUse) {
    PlayerPrefs::SetInt("Level", 3);
    EXPECT_EQ(PlayerPrefs::CurrentPath(), File("default.sqlite"));
    EXPECT_TRUE(fs::exists(File("default.sqlite")));
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
}

TEST_F(PrefsTest, DefaultPathFollowsTheSettingThenXdgThenHome) {
    // The loop below changes variables of the whole process, so the old values are kept for
    // putting back at the end.
    const auto xdg = Get("XDG_DATA_HOME");
    const auto home = Get("HOME");
    struct Case {
        const char* setting;  // nullptr: unset
        const char* xdg;
        const char* home;
        std::string want;
    };
    // An empty or relative XDG_DATA_HOME counts as unset and falls through to HOME, since the XDG
    // rules accept only absolute paths. The last row must stay last: it leaves all three variables
    // unset, which the in-memory part below depends on.
    const std::vector<Case> cases = {
        {"/a/b.sqlite", "/x", "/h", "/a/b.sqlite"},
        {nullptr, "/x/data", "/h", "/x/data/canopy-duel/prefs.sqlite"},
        {nullptr, "", "/h", "/h/.local/share/canopy-duel/prefs.sqlite"},
        {nullptr, "relative/data", "/h", "/h/.local/share/canopy-duel/prefs.sqlite"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/canopy-duel/prefs.sqlite"},
        {nullptr, nullptr, nullptr, ""},
    };
    const auto put = [](const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        put("CANOPY_PREFS", c.setting);
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(PlayerPrefs::DefaultPath(), c.want);
    }
    // With nowhere to keep the file the store still works, in memory, and says so.
    {
        LogCapture log;
        // No store is open yet, because the loop only asked for paths. This setter therefore
        // triggers the first open, with an empty default path.
        PlayerPrefs::SetInt("K", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("K"), 5);
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        EXPECT_TRUE(log.Contains("without persistence", LogLevel::Error));
    }
    // A variable that was not set before is removed again rather than left as an empty string,
    // which is a different state.
    put("XDG_DATA_HOME", xdg.has ? xdg.value.c_str() : nullptr);
    put("HOME", home.has ? home.value.c_str() : nullptr);
}

// Another program's SQLite database made by running `sql`.
std::string ForeignDatabase(const std::string& path, const char* sql) {
    // Result codes are not checked here; the caller asserts that the returned bytes are not empty.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // The connection is closed before the file is read, so the bytes returned are its final state,
    // ready for a later comparison.
    sqlite3_close(db);
    return PrefsTest::ReadAll(path);
}

// Builds a real store, overwrites parts of it and returns the damaged bytes, which the moved file
// must match later.
std::string DamagedStore(const std::string& path) {
    PlayerPrefs::Open(path);
    // 200 values of 100 characters are at least 20,000 bytes, so the file reaches far beyond
    // offset 4096, where the damage starts.
    for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    PlayerPrefs::Close();  // checkpoints the log into the main file
    std::string bytes = PrefsTest::ReadAll(path);
    // Keep the 100-byte header valid so SQLite reads it as a database, wreck the pages behind it.
    for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    // Bytes 4096, 4103, 4110 and so on were changed in place, so the file keeps its length and
    // only its content is wrong.
    PrefsTest::WriteAll(path, bytes);
    return bytes;
}

// The two cases fail differently: the text file has no SQLite header at all, while the damaged
// store has a valid one and shows its fault only when its pages are read.
TEST_F(PrefsTest, AFileThatIsNotAStoreIsMovedAsideAndReported) {
    struct Case {
        const char* name;
        std::string (*make)(const std::string& path);
    };
    const std::vector<Case> cases = {
        {"text file",
         [](const std::string& p) {
             PrefsTest::WriteAll(p, "this is not a database\n");
             return PrefsTest::ReadAll(p);
         }},
        {"damaged pages", DamagedStore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(std::string(c.name) + ".sqlite");
        // The file is made before the LogCapture starts, so the errors checked below come from
        // this Open and not from the preparation.
        const std::string original = c.make(path);
        ASSERT_FALSE(original.empty());

        LogCapture log;
        EXPECT_EQ(PlayerPrefs::Open(path), PlayerPrefs::OpenStatus::MovedAside);
        // The end of the new name is not known in advance, so the file is found by its prefix.
        // Exactly one match also means that it was not moved twice.
        const std::vector<std::string> aside =
            FilesStartingWith(dir_, fs::path(path).filename().string() + ".corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadAll(aside[0]) == original) << "the moved file must keep its bytes";
        EXPECT_TRUE(log.Contains(path, LogLevel::Error));
        EXPECT_TRUE(log.Contains(aside[0], LogLevel::Error));

        // A fresh, working, persistent store took its place.
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        // The damaged store held key1, so finding it here would mean that the new store had taken
        // over old content.
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
        PlayerPrefs::SetInt("after", 9);
        PlayerPrefs::Close();
        // Reopening shows that the 9 came from the new file, and that this file is accepted as a
        // store the next time.
        PlayerPrefs::Open(path);
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 9);
        PlayerPrefs::Close();
    }
}

// Another program's database is not ours to move or write, however it looks: refused, untouched.
TEST_F(PrefsTest, AnotherProgramsDatabaseIsRefusedAndLeftUntouched) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"with a table", "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('keep me');"},
        {"empty, with its application id", "PRAGMA application_id = 1234567; PRAGMA user_version = 3;"},
        {"empty, with only a user version", "PRAGMA user_version = 12;"},
        {"with a table named like ours", "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(std::string(c.name) + ".sqlite");
        const std::string original = ForeignDatabase(path, c.sql);
        ASSERT_FALSE(original.empty());

        LogCapture log;
        EXPECT_EQ(PlayerPrefs::Open(path), PlayerPrefs::OpenStatus::Refused);
        EXPECT_TRUE(log.Contains(path, LogLevel::Error));
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        PlayerPrefs::SetInt("Score", 4);  // the session still works, in memory
        EXPECT_EQ(PlayerPrefs::GetInt("Score"), 4);
        PlayerPrefs::Close();
        EXPECT_TRUE(ReadAll(path) == original) << "the file must keep its bytes";
        EXPECT_TRUE(FilesStartingWith(dir_, fs::path(path).filename().string() + ".corrupt-").empty());
        EXPECT_FALSE(fs::exists(path + "-wal"));
    }
    // An empty file with a log beside it is not blank: the log is someone else's.
    const std::string logged = File("logged.sqlite");
    WriteAll(logged, "");
    WriteAll(logged + "-wal", "a log of another program");
    EXPECT_EQ(PlayerPrefs::Open(logged), PlayerPrefs::OpenStatus::Refused);
    PlayerPrefs::Close();
    EXPECT_EQ(ReadAll(logged + "-wal"), "a log of another program");
    // A blank file is ours to make a store of.
    const std::string blank = File("blank.sqlite");
    WriteAll(blank, "");
    EXPECT_EQ(PlayerPrefs::Open(blank), PlayerPrefs::OpenStatus::Opened);
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
}

// Another program's database in write-ahead-log mode, with rows still in its log: while that
// program runs, and after it was killed with the log left behind. Finding out whose the file is
// must not fold the log into the file, nor remove the log or its index.
TEST_F(PrefsTest, AnotherProgramsWriteAheadLogIsNeitherCheckpointedNorRemoved) {
    for (const bool stillRunning : {true, false}) {
        SCOPED_TRACE(stillRunning ? "the other program runs" : "the other program was killed");
        const std::string path = File(stillRunning ? "running.sqlite" : "killed.sqlite");
        PlayerPrefs::Close();  // an SQLite connection must not cross a fork
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(ready[0]);
            sqlite3* db = nullptr;
            const char* sql =
                "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; PRAGMA application_id = 777;"
                "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('only in the log');";
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
                _exit(3);
            }
            const char done = 1;
            if (write(ready[1], &done, 1) != 1)
                _exit(4);
            if (!stillRunning)
                _exit(0);  // killed: no close, the log stays as it is
            pause();
            _exit(0);
        }
        close(ready[1]);
        char done = 0;
        ASSERT_EQ(read(ready[0], &done, 1), 1);
        close(ready[0]);
        if (!stillRunning) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        ASSERT_TRUE(fs::exists(path + "-wal"));
        ASSERT_GT(fs::file_size(path + "-wal"), 0u);
        const std::string file = ReadAll(path);
        const std::string log = ReadAll(path + "-wal");

        LogCapture capture;
        EXPECT_EQ(PlayerPrefs::Open(path), PlayerPrefs::OpenStatus::Refused);
        EXPECT_TRUE(capture.Contains("application id 777", LogLevel::Error));
        PlayerPrefs::Close();
        EXPECT_TRUE(ReadAll(path) == file) << "the log was folded into the file";
        ASSERT_TRUE(fs::exists(path + "-wal")) << "the log was removed";
        EXPECT_TRUE(ReadAll(path + "-wal") == log);
        EXPECT_TRUE(fs::exists(path + "-shm")) << "the log's index was removed";
        if (stillRunning) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
}

// A file of ours whose prefs table has another layout cannot take a value: it is the store that
// cannot be written, said at once and left as it is, never writes failing one by one behind a
// store that calls itself persistent.
TEST_F(PrefsTest, OurFileWithAnotherTableLayoutIsNotWrittenAndSaysSo) {
    const std::string path = File("layout.sqlite");
    const std::string original =
        ForeignDatabase(path,
                        "PRAGMA application_id = 1128550470; CREATE TABLE prefs(name TEXT, number INTEGER);"
                        "INSERT INTO prefs VALUES('AchieveLevel', 9);");
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::Open(path), PlayerPrefs::OpenStatus::MemoryOnly);
    EXPECT_NE(PlayerPrefs::OpenProblem().find("another layout"), std::string::npos)
        << PlayerPrefs::OpenProblem();
    EXPECT_TRUE(log.Contains(path, LogLevel::Error));
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    PlayerPrefs::SetInt("AchieveLevel", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 2);
    PlayerPrefs::Close();
    EXPECT_TRUE(ReadAll(path) == original) << "the file must keep its bytes";
}

// Another program holding the file locked is named as the reason, not the folder or permissions.
TEST_F(PrefsTest, AStoreLockedByAnotherProgramSaysSo) {
    const std::string path = File("locked.sqlite");
    PlayerPrefs::Open(path);
    PlayerPrefs::SetInt("AchieveLevel", 3);
    PlayerPrefs::Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(other);
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::Open(path), PlayerPrefs::OpenStatus::Held);
    EXPECT_TRUE(log.Contains("another program holds", LogLevel::Error));
    EXPECT_NE(PlayerPrefs::OpenProblem().find("locked"), std::string::npos) << PlayerPrefs::OpenProblem();
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    PlayerPrefs::Close();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PlayerPrefs::Open(path);
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 3);
}

TEST_F(PrefsTest, AnUnusablePlaceRunsWithoutPersistence) {
    // A folder that cannot be made: its parent is a plain file (permissions do not matter for this).
    WriteAll(File("plainfile"), "x");
    const std::string path = File("plainfile") + "/prefs.sqlite";
    LogCapture log;
    PlayerPrefs::Open(path);
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    // An empty path is how the store shows that no file stands behind it.
    EXPECT_EQ(PlayerPrefs::CurrentPath(), "");
    EXPECT_TRUE(log.Contains(path, LogLevel::Error));
    PlayerPrefs::SetInt("Score", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Score"), 10);
    EXPECT_EQ(ReadAll(File("plainfile")), "x");
}

// Permission checks do not apply to root, so the store is opened by an unprivileged child process.
TEST_F(PrefsTest, AFileWithoutPermissionIsReportedAndLeftAlone) {
    struct Case {
        const char* name;
        fs::perms perms;
        int readsBack;  // what the run sees of the stored 77: what can be read is read
    };
    const std::vector<Case> cases = {
        {"no access", fs::perms::none, 0},
        {"read only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, 77},
    };
    // Opens the folder to everyone, so that the unprivileged child is stopped by the file's own
    // permissions and not by the folder's. The child could then also rename the file, which gives
    // the check for .corrupt- files its meaning.
    fs::permissions(dir_, fs::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(std::string(c.name) + ".sqlite");
        PlayerPrefs::Open(path);
        PlayerPrefs::SetInt("Saved", 77);
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process.
        PlayerPrefs::Close();
        const std::string before = ReadAll(path);
        fs::permissions(path, c.perms);

        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // Expectations that fail in the child would not reach the parent's test result, so the
        // child collects failures as bits and returns them as its exit code. It leaves through
        // _exit, which skips the exit handlers and stream buffers copied from the parent.
        if (child == 0) {
            // Needed only when the tests run as root; any other user is already subject to the
            // permission bits.
            if (geteuid() == 0 && setuid(65534) != 0)
                _exit(10);
            LogCapture log;
            PlayerPrefs::Open(path);
            int failures = 0;
            if (PlayerPrefs::IsPersistent())
                failures |= 1;
            if (!log.Contains(path, LogLevel::Error))
                failures |= 2;
            if (PlayerPrefs::GetInt("Saved") != c.readsBack)
                failures |= 8;
            // Even when the file can only be read, new values must work for the rest of the run.
            PlayerPrefs::SetInt("Session", 5);
            if (PlayerPrefs::GetInt("Session") != 5)
                failures |= 4;
            PlayerPrefs::Close();
            _exit(failures);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code, so this has to hold before WEXITSTATUS
        // means anything.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1: claimed persistence, 2: no error naming the file, "
               "4: in-memory store lost a value, 8: the stored value was not read, "
               "10: could not drop root";
        // Without this, a parent that is not root could not read the "no access" file for the
        // comparison, nor open it again.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(ReadAll(path) == before) << "the file must be left as it was";
        EXPECT_TRUE(FilesStartingWith(dir_, fs::path(path).filename().string() + ".corrupt-").empty());
        PlayerPrefs::Open(path);
        EXPECT_EQ(PlayerPrefs::GetInt("Saved"), 77);
        PlayerPrefs::Close();
    }
}

// Another program (a second copy of the game) holds the file's write lock: the write that fails
// moves the store to memory with everything the file held, says so, and the run goes on; the file
// is left as it was.
TEST_F(PrefsTest, AFileThatStopsTakingWritesKeepsTheRunGoingInMemory) {
    const std::string path = File("held.sqlite");
    PlayerPrefs::Open(path);
    PlayerPrefs::SetInt("AchieveLevel", 4);
    PlayerPrefs::SetString("Name", "kept");
    // Makes sure the store starts out on disk, so that the later loss of persistence is due to the
    // lock.
    ASSERT_TRUE(PlayerPrefs::IsPersistent());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode this blocks other writers but not readers, so the store can still read the old
    // values out of the file while its own write fails.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        PlayerPrefs::SetInt("Score", 12);
        EXPECT_TRUE(log.Contains(path, LogLevel::Error));
    }
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    // The value whose write failed must not be lost: it is in the memory store, next to the values
    // copied from the file.
    EXPECT_EQ(PlayerPrefs::GetInt("Score"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "kept");
    // The lock is still held, so this second write can succeed only in memory. It also sets a
    // value that differs from the file's 4.
    PlayerPrefs::SetInt("AchieveLevel", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 5);
    // Gives up the lock before the reopening below, so the file can be used normally again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Opening the path again replaces the memory store. The 5 and the Score existed only there and
    // are not merged back, so the file still answers 4 and knows no Score.
    PlayerPrefs::Open(path);
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 4) << "the file keeps what it held";
    EXPECT_FALSE(PlayerPrefs::HasKey("Score"));
}

// A delete the file refuses is not lost either: the store goes on in memory without the key, rather
// than keep reading back a value the game has deleted.
TEST_F(PrefsTest, ADeleteTheFileRefusesMovesTheStoreToMemoryWithoutTheKey) {
    const std::string path = File("held.sqlite");
    PlayerPrefs::Open(path);
    PlayerPrefs::SetString("Tip", "shown");
    PlayerPrefs::SetInt("AchieveLevel", 4);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        PlayerPrefs::DeleteKey("Tip");
        EXPECT_TRUE(log.Contains(path, LogLevel::Error));
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("Tip"));
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 4);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// What another connection (another process) finds in the file.
class Reader {
public:
    explicit Reader(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    }
    ~Reader() { sqlite3_close(db_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The stored value of `key` as text, or "absent".
    std::string Value(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db_);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string out = "absent";
        if (sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// A batch is one commit: nothing of it is in the file until the outermost batch ends, then all of
// it is, and it is still there after reopening. Within the batch the store reads its own changes.
TEST_F(PrefsTest, ABatchIsCommittedWholeWhenTheOutermostBatchEnds) {
    const std::string path = File("store.sqlite");
    PlayerPrefs::Open(path);
    PlayerPrefs::SetInt("Score", 1);
    PlayerPrefs::SetString("Tip", "shown");
    Reader other(path);
    {
        const PlayerPrefs::Batch moment;
        PlayerPrefs::SetInt("Score", 5);
        PlayerPrefs::SetInt("MaxScore", PlayerPrefs::GetInt("Score"));
        {
            const PlayerPrefs::Batch inner;
            PlayerPrefs::SetFloat("Volume", 0.5f);
            PlayerPrefs::DeleteKey("Tip");
        }
        EXPECT_EQ(PlayerPrefs::GetInt("MaxScore"), 5);
        EXPECT_FALSE(PlayerPrefs::HasKey("Tip"));
        EXPECT_EQ(other.Value("Score"), "1") << "the batch showed before its end";
        EXPECT_EQ(other.Value("Volume"), "absent") << "an inner batch committed on its own";
        EXPECT_EQ(other.Value("Tip"), "shown");
    }
    EXPECT_EQ(other.Value("Score"), "5");
    EXPECT_EQ(other.Value("MaxScore"), "5");
    EXPECT_EQ(other.Value("Volume"), "0.5");
    EXPECT_EQ(other.Value("Tip"), "absent");
    PlayerPrefs::Close();

    PlayerPrefs::Open(path);
    EXPECT_EQ(PlayerPrefs::GetInt("Score"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("MaxScore"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Tip"));
}

// Commits go to the write-ahead log without a disk sync; Save syncs the log once, and only when
// something was committed since the last sync; inside a batch it waits for the batch's commit.
TEST_F(PrefsTest, SaveSyncsTheLogOnceForWhatWasCommittedSinceTheLastSync) {
    SyncCountingVfs vfs;
    PlayerPrefs::Open(File("store.sqlite"));
    ASSERT_TRUE(PlayerPrefs::IsPersistent());
    const int opened = vfs.syncs();
    const int log = vfs.logSyncs();

    PlayerPrefs::SetInt("Score", 3);
    {
        const PlayerPrefs::Batch moment;
        PlayerPrefs::SetInt("Score", 4);
        PlayerPrefs::SetInt("MaxScore", 4);
    }
    EXPECT_EQ(vfs.syncs(), opened) << "a commit synced the disk";
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(vfs.logSyncs(), log + 1);
    EXPECT_EQ(vfs.syncs(), opened + 1) << "more than the log was synced";
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(vfs.logSyncs(), log + 1) << "nothing new, yet synced again";

    {
        const PlayerPrefs::Batch moment;
        PlayerPrefs::SetInt("AchieveLevel", 2);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(vfs.logSyncs(), log + 1) << "synced before the batch was committed";
    }
    EXPECT_EQ(vfs.logSyncs(), log + 2) << "the batch's commit was not synced";
    PlayerPrefs::Close();
    PlayerPrefs::OpenThrowaway();
    PlayerPrefs::SetInt("Score", 1);
    const int closed = vfs.syncs();
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(vfs.syncs(), closed);
}

// When the file fails inside a batch, whether at its first change (another program holds the file)
// or at its commit (the disk takes no more), that is reported, every change of the batch is kept in
// memory for the rest of the run, and the file holds none of them.
TEST_F(PrefsTest, AFileFailingInsideABatchKeepsTheWholeBatchInMemoryAndSaysSo) {
    struct Case {
        const char* name;
        // Makes the file fail; returns what puts it right.
        std::function<std::function<void()>(const std::string& path)> fail;
    };
    const Case cases[] = {
        {"held by another program",
         [](const std::string& path) -> std::function<void()> {
             sqlite3* other = nullptr;
             EXPECT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
             return [other] {
                 sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
                 sqlite3_close(other);
             };
         }},
        {"a disk that takes no more",
         [](const std::string&) -> std::function<void()> {
             // Writing a file past the size limit fails with EFBIG once the signal is ignored.
             rlimit was{};
             getrlimit(RLIMIT_FSIZE, &was);
             rlimit none = was;
             none.rlim_cur = 0;
             const sighandler_t before = signal(SIGXFSZ, SIG_IGN);
             EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
             return [was, before] {
                 setrlimit(RLIMIT_FSIZE, &was);
                 signal(SIGXFSZ, before);
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(std::string(c.name) + ".sqlite");
        PlayerPrefs::Open(path);
        PlayerPrefs::SetInt("AchieveLevel", 4);
        PlayerPrefs::SetString("Tip", "shown");
        ASSERT_TRUE(PlayerPrefs::IsPersistent());

        const std::function<void()> putRight = c.fail(path);
        {
            LogCapture log;
            {
                const PlayerPrefs::Batch moment;
                PlayerPrefs::SetInt("Score", 12);
                PlayerPrefs::SetInt("MaxScore", 12);
                PlayerPrefs::DeleteKey("Tip");
            }
            EXPECT_TRUE(log.Contains(path, LogLevel::Error));
        }
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        EXPECT_EQ(PlayerPrefs::GetInt("Score"), 12);
        EXPECT_EQ(PlayerPrefs::GetInt("MaxScore"), 12);
        EXPECT_FALSE(PlayerPrefs::HasKey("Tip"));
        EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 4);
        PlayerPrefs::SetInt("AchieveLevel", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 5);
        putRight();

        PlayerPrefs::Open(path);
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 4) << "the file keeps what it held";
        EXPECT_EQ(PlayerPrefs::GetString("Tip"), "shown");
        EXPECT_FALSE(PlayerPrefs::HasKey("Score")) << "part of a failed batch reached the file";
        EXPECT_FALSE(PlayerPrefs::HasKey("MaxScore"));
        PlayerPrefs::Close();
    }
}

}  // namespace
}  // namespace canopy
