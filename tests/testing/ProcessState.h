#pragma once
// What the program keeps for the life of the process, outside any engine, put back between tests:
// every static registered with the reset registry returns to what a program start finds (the duel's
// shared statics, the event bus, the built templates, the haptics backend, the sound switches, the
// services' singletons...); on request a preferences file of the test's own (the store stays open
// until End) and a haptics recorder.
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

    // Every registered static back to a program's start (ResetRegistry::ResetAll).
    static void Reset();

    // Reset, then what `options` asks for.
    void Begin(Options options);
    // A new program start on the same preferences store: Reset, then a new haptics recorder
    // (haptics() changes) if Begin's options asked for one.
    void Restart();
    // Reset again; closes and deletes the preferences file (and its journal) if one was opened.
    void End();

    [[nodiscard]] RecordingHapticsBackend* haptics() const { return haptics_; }
    [[nodiscard]] const std::string& prefsPath() const { return prefsPath_; }

private:
    void InstallHaptics();
    void RemovePrefsFiles() const;

    Options options_;
    RecordingHapticsBackend* haptics_ = nullptr;
    std::string prefsPath_;
};

}  // namespace canopy::testing
