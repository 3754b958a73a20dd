#pragma once
// What the game keeps for the life of the process, outside any engine, put back between tests: the
// duel's shared statics (level 1, no branches), the event bus, the registered templates and the
// haptics backend, the sound switches; on request a preferences file of the test's own and a haptics
// recorder.
//
//   SetUp:    make the engine, then state_.Begin({.prefs = true, .haptics = true});
//   TearDown: drop the engine first (its components may still unsubscribe), then state_.End().
#include <string>

namespace canopy {
class RecordingHapticsBackend;
}

namespace canopy::testing {

class ProcessState {
public:
    struct Options {
        bool prefs = false;    // a fresh, empty preferences file named after the test
        bool haptics = false;  // a recording haptics backend
    };

    // The duel's statics back to a program's start, an empty bus, no templates, no haptics backend.
    static void Reset();

    // Reset, then what `options` asks for.
    void Begin(Options options);
    // Reset again; closes and deletes the preferences file (and its journal) if one was opened.
    void End();

    [[nodiscard]] RecordingHapticsBackend* haptics() const { return haptics_; }
    [[nodiscard]] const std::string& prefsPath() const { return prefsPath_; }

private:
    void RemovePrefsFiles() const;

    RecordingHapticsBackend* haptics_ = nullptr;
    std::string prefsPath_;
};

}  // namespace canopy::testing
