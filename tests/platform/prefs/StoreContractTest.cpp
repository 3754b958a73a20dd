// What every preferences store keeps to, whatever holds it (the SQLite file on the desktop, the
// page's storage in the browser): values come back after a reopen, byte for byte, and absent keys or
// keys of another kind read the default. The web build runs these same tests in the browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "testing/PrefsFixture.h"

namespace canopy {
namespace {

using testing::PrefsTest;

// Keys and texts that would break a store splicing them into SQL, or losing bytes.
const std::vector<std::string> kAwkwardTexts = {
    "plain",
    "it's",
    "x'); DROP TABLE prefs; --",
    "\"quoted\" ?1 :name @v $x",
    "Grüße, 你好",
    std::string("nul\0inside", 10),
    "",
};

TEST_F(PrefsTest, ValuesComeBackAfterReopening) {
    const std::string path = File("store.sqlite");
    PlayerPrefs::Open(path);
    ASSERT_TRUE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::CurrentPath(), path);

    PlayerPrefs::SetInt("MaxScore", 2147483647);
    PlayerPrefs::SetInt("Negative", -2147483647 - 1);
    PlayerPrefs::SetFloat("Volume", 0.1f);
    PlayerPrefs::SetFloat("Tiny", 1.0e-38f);
    for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
        PlayerPrefs::SetString(kAwkwardTexts[i], kAwkwardTexts[(i + 1) % kAwkwardTexts.size()]);
    }
    PlayerPrefs::SetInt("Overwritten", 1);
    PlayerPrefs::SetInt("Overwritten", 2);
    PlayerPrefs::Close();

    PlayerPrefs::Open(path);
    EXPECT_EQ(PlayerPrefs::GetInt("MaxScore"), 2147483647);
    EXPECT_EQ(PlayerPrefs::GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Tiny"), 1.0e-38f);
    EXPECT_EQ(PlayerPrefs::GetInt("Overwritten"), 2);
    for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_EQ(PlayerPrefs::GetString(kAwkwardTexts[i]), kAwkwardTexts[(i + 1) % kAwkwardTexts.size()]);
    }
    // "nul" alone is a different key from "nul\0inside".
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
}

TEST_F(PrefsTest, AbsentKeysAndOtherKindsReadTheDefault) {
    PlayerPrefs::Open(File("store.sqlite"));
    PlayerPrefs::SetInt("AnInt", 7);
    PlayerPrefs::SetFloat("AFloat", 2.5f);
    PlayerPrefs::SetString("AText", "hello");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asText;
    };
    const std::vector<Case> cases = {
        {"Absent", 0, 0.0f, ""},
        {"AnInt", 7, 0.0f, ""},
        {"AFloat", 0, 2.5f, ""},
        {"AText", 0, 0.0f, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.asText);
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string(c.key) != "Absent");
    }
    // A caller's own default stands in for an absent or other-kind value.
    EXPECT_EQ(PlayerPrefs::GetInt("AText", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("Absent", -1.5f), -1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("AnInt", "dflt"), "dflt");

    // Writing another kind replaces the value and its kind.
    PlayerPrefs::SetString("AnInt", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("AnInt"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("AnInt"), "now text");

    PlayerPrefs::DeleteKey("AFloat");
    EXPECT_FALSE(PlayerPrefs::HasKey("AFloat"));
    EXPECT_TRUE(PlayerPrefs::HasKey("AText"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("AText"));
    EXPECT_FALSE(PlayerPrefs::HasKey("AnInt"));
}

}  // namespace
}  // namespace canopy
