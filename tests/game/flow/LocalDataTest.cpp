#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/flow/LocalData.h"
#include "platform/prefs/PlayerPrefs.h"

namespace canopy {
namespace {
namespace fs = std::filesystem;

// Each test gets its own store file, opened through the real preferences store.
class LocalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = fs::temp_directory_path() /
                ("canopy-localdata-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()) + ".sqlite");
        RemoveFiles();
        PlayerPrefs::Open(file_.string());
    }
    void TearDown() override {
        PlayerPrefs::Close();
        RemoveFiles();
    }
    void RemoveFiles() {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(file_.string() + suffix);
        }
    }
    // Closes and reopens the file, as a new run of the game would.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(file_.string());
    }

    fs::path file_;
    LocalData& data = LocalData::instance();
};

TEST_F(LocalDataTest, AnEmptyStoreReadsLevelOneAndZeroes) {
    EXPECT_FALSE(PlayerPrefs::HasKey("AchieveLevel"));
    EXPECT_EQ(data.GetAchieveLevel(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 1);  // stored by the read
    EXPECT_EQ(data.GetScore(), 0);
    EXPECT_EQ(data.GetMaxScore(), 0);
    EXPECT_EQ(data.GetShootHeadNum(), 0);
    EXPECT_EQ(data.GetLevelSum(), 100);
    EXPECT_EQ(&LocalData::instance(), &data);
}

TEST_F(LocalDataTest, AStoredLevelOfZeroOrLessReadsAsOneAndIsStoredAsOne) {
    // The last value is the lowest int, written as a subtraction because 2147483648 does not fit
    // an int.
    for (int stored : {0, -1, -2147483647 - 1}) {
        PlayerPrefs::SetInt("AchieveLevel", stored);
        EXPECT_EQ(data.GetAchieveLevel(), 1) << stored;
        EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 1) << stored;
    }
}

// A level that is there but cannot be read as one (another kind, written by something else) is not
// replaced by the default: the run starts at 1, and only progress made writes over it.
TEST_F(LocalDataTest, ALevelThatCannotBeReadIsNotWrittenOverByTheDefault) {
    PlayerPrefs::SetString("AchieveLevel", "12");
    EXPECT_EQ(data.GetAchieveLevel(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("AchieveLevel"), "12");
    data.SetAchieveLevel(2);
    EXPECT_EQ(data.GetAchieveLevel(), 2);
}

TEST_F(LocalDataTest, GuardedWritesOnlyEverRaiseTheStoredValue) {
    data.SetAchieveLevel(5);
    data.SetAchieveLevel(3);
    EXPECT_EQ(data.GetAchieveLevel(), 5);
    data.SetAchieveLevel(5);
    data.SetAchieveLevel(6);
    EXPECT_EQ(data.GetAchieveLevel(), 6);

    data.SetMaxScore(40);
    data.SetMaxScore(39);
    data.SetMaxScore(40);
    EXPECT_EQ(data.GetMaxScore(), 40);
    data.SetMaxScore(41);
    EXPECT_EQ(data.GetMaxScore(), 41);

    // A negative best written by another program is beaten by 0.
    PlayerPrefs::SetInt("MaxScore", -5);
    // The guard must compare with the raw stored value: 0 beats -5, but would not beat a -5 first
    // read as 0.
    data.SetMaxScore(0);
    EXPECT_EQ(data.GetMaxScore(), 0);
}

TEST_F(LocalDataTest, PlainWritesAlwaysStoreAndSurviveReopening) {
    data.SetMaxScore(90);
    data.SetScore(70);
    data.AddScore(12);
    EXPECT_EQ(data.GetScore(), 82);
    data.SetScore(0);  // a lost duel: 0 whatever the best score
    EXPECT_EQ(data.GetScore(), 0);
    data.AddScore(8);
    data.SetShootHeadNum(3);
    data.SetShootHeadNum(2);
    data.SetAchieveLevel(12);

    Reopen();
    EXPECT_EQ(data.GetScore(), 8);
    EXPECT_EQ(data.GetShootHeadNum(), 2);
    EXPECT_EQ(data.GetMaxScore(), 90);
    EXPECT_EQ(data.GetAchieveLevel(), 12);
}

}  // namespace
}  // namespace canopy
