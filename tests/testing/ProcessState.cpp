/*
 * Puts process-wide state back to its starting point around a test and, as the options ask,
 * supplies a preferences file and a haptics recorder. Begin resets before it installs anything,
 * Restart repeats the reset and installs a new recorder but leaves the preferences path alone, and
 * End resets, then closes and deletes the store.
 */
#include "testing/ProcessState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/process/ResetRegistry.h"

namespace canopy::testing {

namespace {

// "Suite.Name" of the running test with everything but letters and digits made '-', so
// parameterised names ("Runs/Case.Name/2") make one plain file name.
std::string TestFileStem() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    for (char& c : stem) {
        // Dots stay as well: "Runs/Case.Name/2" becomes "Runs-Case.Name-2".
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
        if (!plain) {
            c = '-';
        }
    }
    return stem;
}

}  // namespace

void ProcessState::Reset() {
    ResetRegistry::ResetAll();
}

void ProcessState::Begin(Options options) {
    Reset();
    // Kept so that Restart can install a recorder again without being given the options.
    options_ = options;
    if (options.prefs) {
        // The process id keeps test programs that run at once (ctest -j) apart.
        prefsPath_ = (std::filesystem::temp_directory_path() /
                      ("canopy-test-" + std::to_string(getpid()) + "-" + TestFileStem() + ".sqlite"))
                         .string();
        // Must come before Open, or data left by an earlier run under the same name would be read.
        RemovePrefsFiles();
        PlayerPrefs::Open(prefsPath_);
    }
    InstallHaptics();
}

void ProcessState::Restart() {
    Reset();
    InstallHaptics();
}

void ProcessState::InstallHaptics() {
    haptics_ = nullptr;
    if (options_.haptics) {
        auto backend = std::make_unique<RecordingHapticsBackend>();
        // The backend is moved away on the next line, so this pointer does not own it and must be
        // taken first.
        haptics_ = backend.get();
        Haptics::SetBackend(std::move(backend));
    }
}

void ProcessState::End() {
    Reset();
    haptics_ = nullptr;
    // The path is set only when Begin opened a store, and clearing it below makes a second End
    // skip this block.
    if (!prefsPath_.empty()) {
        PlayerPrefs::Close();
        RemovePrefsFiles();
        prefsPath_.clear();
    }
}

void ProcessState::RemovePrefsFiles() const {
    // The database file, then the side files SQLite can put next to it. The error code overload
    // keeps a failed removal from throwing.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        std::filesystem::remove(prefsPath_ + suffix, ignored);
    }
}

}  // namespace canopy::testing
