#pragma once
// The persistent key-value preferences store: 32-bit integers, single-precision numbers and texts
// under text keys, kept in one SQLite file. Absent keys read the default (0, 0, ""); a key written
// as one kind and read as another also reads the default of the kind asked for.
//
// What survives what: every setter (or, inside a Batch, the end of the outermost Batch) commits to
// the file's write-ahead log before it returns, so a crash or a kill of the program afterwards loses
// nothing. The log is forced onto the disk at Save(), at SQLite's checkpoints and at Close (the
// program's end included); a power cut or a crash of the whole system loses at most the commits
// made since the last of those, never the file's consistency. Syncing every commit instead would
// cost a disk flush for every kill a player scores; the game saves at the end of each duel and when
// its window loses focus.
//
// The store opens itself on first use at DefaultPath() unless Open() chose another file first.
// Main thread only. In the browser (the web build, web/PlayerPrefs.cpp) the same interface keeps the
// values in the page's localStorage, a path naming a store there.
#include <string>
#include <string_view>

namespace canopy {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Puts every write committed so far onto the disk itself (one sync of the write-ahead log, none
    // when nothing was written since the last), so that not even a power cut takes it back. False,
    // with the reason logged, when the disk refused. Inside a Batch it takes effect when the batch is
    // committed. The browser's storage keeps each write as it is made; there it does nothing.
    static bool Save();

    // The writes of one moment (a hit's score and best, a won level and its head-shot run) in one
    // commit: while a Batch lives, changes go into one transaction, committed when the outermost
    // Batch ends, so the moment costs one commit and the file holds all of it or none. Reads in
    // between see the batch's changes. Should the file fail before the commit (another program holds
    // it, the disk is full), that is logged and the store goes on in memory holding what the file
    // held and every change of the batch, as after a single failed write: nothing is dropped for the
    // rest of the run. In the browser each write is kept as it is made.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    enum class OpenStatus {
        Opened,      // the file is the store now (made afresh when it did not exist or was empty)
        MovedAside,  // a damaged store of ours or a file SQLite cannot read was moved aside; a new one
                     // took its place
        Refused,     // another program's SQLite database: left untouched; the store runs in memory
        MemoryOnly,  // no permission, no folder, a table layout not this game's, or the file could
                     // not be moved aside: in memory
        Held,        // another program (another copy of the game, say) holds the file locked: left
                     // as it is; the store runs in memory
    };
    // Uses the store file at `path` from now on (closing the one in use). A file that is not a
    // readable store is never silently overwritten: a damaged store of ours, or a file that is not
    // an SQLite database at all, is moved aside as "<path>.corrupt-YYYYMMDD-HHMMSS" and reported;
    // another program's SQLite database (an application id not ours, a user version or tables in a
    // file without our id) is refused and left exactly as it is; whose a file is, is found out
    // through a read-only connection, so another program's write-ahead log is never checkpointed nor
    // removed. A file that cannot be used (no permission, a folder that cannot be made, a prefs table
    // of another layout, a lock another program holds) is reported. In the last cases the store runs
    // in memory only.
    static OpenStatus Open(const std::string& path);
    // Uses a store of this run alone from now on (closing the one in use): empty at first, in
    // memory, and gone when the program ends, so that a demo or a bot's run leaves the player's own
    // progress as it was.
    static void OpenThrowaway();
    // True while that throwaway store is in use.
    [[nodiscard]] static bool IsThrowaway();
    // Why the last Open did not give a store on the file ("" when it did).
    [[nodiscard]] static std::string OpenProblem();
    // Closes the file; the next use reopens the default one.
    static void Close();
    // $XDG_DATA_HOME/canopy-duel/prefs.sqlite, else ~/.local/share/canopy-duel/prefs.sqlite; the
    // environment variable CANOPY_PREFS overrides both.
    [[nodiscard]] static std::string DefaultPath();
    // The file in use, or "" when running without persistence.
    [[nodiscard]] static std::string CurrentPath();
    // False after a permission or I/O problem left the store in memory only.
    [[nodiscard]] static bool IsPersistent();
};

}  // namespace canopy
