// The player's settings in the preferences store: their defaults, kept across a restart, and a
// stored value out of range read as the nearest one in range.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/flow/GameSettings.h"
#include "platform/prefs/PlayerPrefs.h"

namespace canopy {
namespace {
namespace fs = std::filesystem;

// Each test runs against a real preferences store in a temporary SQLite file, opened empty in
// SetUp and deleted in TearDown. The tests go through the GameSettings accessors, and reach into
// PlayerPrefs directly to reopen the file or to see and plant raw values.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at once apart; tests within one process
        // share the name, so leftovers are removed before opening.
        file_ = fs::temp_directory_path() / ("canopy-settings-" + std::to_string(::getpid()) + ".sqlite");
        RemoveFiles();
        PlayerPrefs::Open(file_.string());
    }
    void TearDown() override {
        PlayerPrefs::Close();
        RemoveFiles();
    }
    void RemoveFiles() {
        // SQLite may leave "-wal" and "-shm" files beside the database; removing a file that does
        // not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(file_.string() + suffix);
        }
    }
    fs::path file_;
};

TEST_F(GameSettingsTest, DefaultsAreFullVolumeVibrationAndEffectsOnAndFullMotion) {
    EXPECT_EQ(GameSettings::MusicVolume(), 100);
    EXPECT_EQ(GameSettings::EffectsVolume(), 100);
    EXPECT_TRUE(GameSettings::Vibration());
    EXPECT_TRUE(GameSettings::ImageEffects());
    EXPECT_FALSE(GameSettings::ReducedMotion());
}

TEST_F(GameSettingsTest, ChoicesAreKeptAcrossARestartEachOnItsOwn) {
    GameSettings::SetMusicVolume(30);
    GameSettings::SetEffectsVolume(70);
    GameSettings::SetVibration(false);
    GameSettings::SetImageEffects(false);
    GameSettings::SetReducedMotion(true);
    // Closing and reopening the same file stands in for the restart.
    PlayerPrefs::Close();
    PlayerPrefs::Open(file_.string());
    EXPECT_EQ(GameSettings::MusicVolume(), 30);
    EXPECT_EQ(GameSettings::EffectsVolume(), 70);
    EXPECT_FALSE(GameSettings::Vibration());
    EXPECT_FALSE(GameSettings::ImageEffects());
    EXPECT_TRUE(GameSettings::ReducedMotion());
    // Music at 0 is not the effects at 0, nor the sound switch.
    GameSettings::SetMusicVolume(0);
    EXPECT_EQ(GameSettings::EffectsVolume(), 70);
    EXPECT_FALSE(PlayerPrefs::HasKey("IsMuteSoundEffctBool"));
}

TEST_F(GameSettingsTest, VolumesOutOfRangeReadAndWriteAsTheNearestInRange) {
    struct Case {
        int stored;
        int read;
    };
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{55, 55}, Case{100, 100}, Case{250, 100}}) {
        // The raw write bypasses the setter, so the getter itself must clamp: a stored 250 reads
        // as 100.
        PlayerPrefs::SetInt(GameSettings::kMusicVolume, c.stored);
        EXPECT_EQ(GameSettings::MusicVolume(), c.read) << c.stored;
        GameSettings::SetEffectsVolume(c.stored);
        // Read raw, to show that the setter clamps before storing: -5 is stored as 0.
        EXPECT_EQ(PlayerPrefs::GetInt(GameSettings::kEffectsVolume), c.read) << c.stored;
    }
}

}  // namespace
}  // namespace canopy
