#include "config/GameDataSave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "testing/PrefsFixture.h"

namespace canopy {
namespace {

// Each test writes through the typed store and reads what landed in the raw store, so a changed key
// or stored kind shows up even when the typed reader would have been changed to match.
class GameDataSaveTest : public testing::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        PlayerPrefs::Open(File("typed.sqlite"));
        ASSERT_TRUE(PlayerPrefs::IsPersistent());
    }
    // Closes and reopens the file, so reads come from what was stored, not from anything in memory.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(File("typed.sqlite"));
    }
};

TEST_F(GameDataSaveTest, BooleansAreTheTextsTrueAndFalseUnderTheBoolKey) {
    EXPECT_FALSE(GameDataSave::GetBool("Mute")) << "never written";

    GameDataSave::SetBool("Mute", true);
    EXPECT_EQ(PlayerPrefs::GetString("MuteBool"), "True");
    EXPECT_FALSE(PlayerPrefs::HasKey("Mute"));
    Reopen();
    EXPECT_TRUE(GameDataSave::GetBool("Mute"));

    GameDataSave::SetBool("Mute", false);
    EXPECT_EQ(PlayerPrefs::GetString("MuteBool"), "False");
    EXPECT_FALSE(GameDataSave::GetBool("Mute"));

    // Texts put there by other writers.
    struct Case {
        std::string stored;
        bool read;
    };
    const Case cases[] = {{"true", true}, {"  TRUE\t", true}, {" true", true},
                          {"tRuE", true}, {"False", false},   {"yes", false},
                          {"1", false},   {"", false},        {"truex", false}};
    for (const Case& c : cases) {
        PlayerPrefs::SetString("OtherBool", c.stored);
        EXPECT_EQ(GameDataSave::GetBool("Other"), c.read) << '"' << c.stored << '"';
    }
    PlayerPrefs::SetInt("NumberBool", 1);
    EXPECT_FALSE(GameDataSave::GetBool("Number")) << "an integer is not a boolean text";
}

TEST_F(GameDataSaveTest, PlainValuesSitUnderTheKeyItself) {
    GameDataSave::SetString("Name", "Robin");
    GameDataSave::SetFloat("Volume", 0.75f);
    GameDataSave::SetInt("Coins", -12);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Robin");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), -12);
    EXPECT_EQ(GameDataSave::GetString("Name"), "Robin");
    EXPECT_FLOAT_EQ(GameDataSave::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(GameDataSave::GetInt("Coins", 5), -12);

    EXPECT_EQ(GameDataSave::GetString("Absent"), "");
    EXPECT_EQ(GameDataSave::GetFloat("Absent"), 0.0f);
    EXPECT_EQ(GameDataSave::GetInt("Absent"), 0);
    EXPECT_EQ(GameDataSave::GetInt("Absent", 40), 40);
}

TEST_F(GameDataSaveTest, ArraysStoreIndexedElementsAndTheirCount) {
    GameDataSave::SetIntArray("A", {7, 8, 9});
    GameDataSave::SetFloatArray("F", {0.5f, -2.25f});
    GameDataSave::SetStringArray("S", {"bow", "", "arrow"});
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("AIntArray0"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("AIntArray1"), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("AIntArray2"), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("AIntArray"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("AIntArray3"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FFloatArray0"), 0.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FFloatArray1"), -2.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("FFloatArray"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("SStringArray0"), "bow");
    EXPECT_EQ(PlayerPrefs::GetString("SStringArray1"), "");
    EXPECT_EQ(PlayerPrefs::GetString("SStringArray2"), "arrow");
    EXPECT_EQ(PlayerPrefs::GetInt("SStringArray"), 3);

    EXPECT_EQ(GameDataSave::GetIntArray("A"), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(GameDataSave::GetFloatArray("F"), (std::vector<float>{0.5f, -2.25f}));
    EXPECT_EQ(GameDataSave::GetStringArray("S"), (std::vector<std::string>{"bow", "", "arrow"}));

    // Indexes are plain decimal: the eleventh element is "...10", not "...010" or "...A".
    std::vector<int> eleven(11);
    for (int i = 0; i < 11; ++i) eleven[static_cast<std::size_t>(i)] = 100 + i;
    GameDataSave::SetIntArray("Long", eleven);
    EXPECT_EQ(PlayerPrefs::GetInt("LongIntArray10"), 110);
    EXPECT_EQ(GameDataSave::GetIntArray("Long"), eleven);
}

TEST_F(GameDataSaveTest, ArrayReadsGoByTheStoredCount) {
    // Nothing stored and an empty array stored both read as one default element.
    EXPECT_EQ(GameDataSave::GetIntArray("Never"), (std::vector<int>{0}));
    EXPECT_EQ(GameDataSave::GetFloatArray("Never"), (std::vector<float>{0.0f}));
    EXPECT_EQ(GameDataSave::GetStringArray("Never"), (std::vector<std::string>{""}));
    GameDataSave::SetIntArray("Empty", {});
    EXPECT_TRUE(PlayerPrefs::HasKey("EmptyIntArray"));
    EXPECT_EQ(PlayerPrefs::GetInt("EmptyIntArray"), 0);
    EXPECT_EQ(GameDataSave::GetIntArray("Empty"), (std::vector<int>{0}));

    // A shorter array over a longer one: the old tail stays in the store but is not read.
    GameDataSave::SetIntArray("Shrink", {1, 2, 3});
    GameDataSave::SetIntArray("Shrink", {5});
    EXPECT_EQ(GameDataSave::GetIntArray("Shrink"), (std::vector<int>{5}));
    EXPECT_EQ(PlayerPrefs::GetInt("ShrinkIntArray2"), 3);

    // A count covering an element that is not there reads that element as the default.
    PlayerPrefs::SetInt("GapIntArray", 3);
    PlayerPrefs::SetInt("GapIntArray1", 4);
    EXPECT_EQ(GameDataSave::GetIntArray("Gap"), (std::vector<int>{0, 4, 0}));
    PlayerPrefs::SetInt("GapStringArray", 2);
    PlayerPrefs::SetString("GapStringArray0", "x");
    EXPECT_EQ(GameDataSave::GetStringArray("Gap"), (std::vector<std::string>{"x", ""}));

    // A negative count (a damaged store) reads like no array instead of failing.
    PlayerPrefs::SetInt("BadFloatArray", -4);
    EXPECT_EQ(GameDataSave::GetFloatArray("Bad"), (std::vector<float>{0.0f}));
}

TEST_F(GameDataSaveTest, VectorsAndQuaternionsStoreOneNumberPerComponent) {
    GameDataSave::SetVector2("P", {1.5f, -2.0f});
    GameDataSave::SetVector3("P", {3.0f, 4.0f, -5.5f});
    GameDataSave::SetQuaternion("R", {0.1f, 0.2f, 0.3f, 0.9f});
    Reopen();

    struct Stored {
        const char* key;
        float value;
    };
    const Stored stored[] = {{"PVector2X", 1.5f},    {"PVector2Y", -2.0f},   {"PVector3X", 3.0f},
                             {"PVector3Y", 4.0f},    {"PVector3Z", -5.5f},   {"RQuaternionX", 0.1f},
                             {"RQuaternionY", 0.2f}, {"RQuaternionZ", 0.3f}, {"RQuaternionW", 0.9f}};
    for (const Stored& s : stored) {
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(s.key), s.value) << s.key;
    }

    const Vector2 v2 = GameDataSave::GetVector2("P");
    EXPECT_EQ(v2.x, 1.5f);
    EXPECT_EQ(v2.y, -2.0f);
    const Vector3 v3 = GameDataSave::GetVector3("P");
    EXPECT_EQ(v3.x, 3.0f);
    EXPECT_EQ(v3.y, 4.0f);
    EXPECT_EQ(v3.z, -5.5f);
    const Quaternion q = GameDataSave::GetQuaternion("R");
    EXPECT_FLOAT_EQ(q.x, 0.1f);
    EXPECT_FLOAT_EQ(q.y, 0.2f);
    EXPECT_FLOAT_EQ(q.z, 0.3f);
    EXPECT_FLOAT_EQ(q.w, 0.9f);

    // Absent components read as 0, each on its own.
    PlayerPrefs::SetFloat("HalfVector2Y", 7.0f);
    const Vector2 half = GameDataSave::GetVector2("Half");
    EXPECT_EQ(half.x, 0.0f);
    EXPECT_EQ(half.y, 7.0f);
    const Quaternion none = GameDataSave::GetQuaternion("None");
    EXPECT_EQ(none.w, 0.0f) << "an absent quaternion is all zeros, not the identity";
}

}  // namespace
}  // namespace canopy
