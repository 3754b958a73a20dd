#pragma once
// The persistent key-value preferences store: 32-bit integers, single-precision numbers and texts
// under text keys, kept in one SQLite file. Every setter commits before it returns, so a value whose
// setter returned survives a crash or a kill. Absent keys read the default (0, 0, ""); a key written
// as one kind and read as another also reads the default of the kind asked for.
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
    // Writes are committed as they happen; kept for callers written against engines that batch.
    static void Save();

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
