// The browser's store against items it did not write itself and against a storage that takes no
// more: what is there is read whole, and what cannot be stored is said.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/PlayerPrefs.h"

namespace canopy {
namespace {

class BrowserStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        EM_ASM({ window.localStorage.clear(); });
    }
    void TearDown() override {
        PlayerPrefs::Close();
        EM_ASM({
            if (window.canopySetItem) {
                Storage.prototype.setItem = window.canopySetItem;
                delete window.canopySetItem;
            }
            window.localStorage.clear();
        });
    }
};

// Items holding raw zeros (and line breaks), before and after ours: every item is still read.
TEST_F(BrowserStoreTest, ItemsWithRawZerosHideNothingAfterThem) {
    EM_ASM({
        var s = window.localStorage;
        s.setItem("zeros/A0", "s\u0000x");
        s.setItem("zeros/A1", "i\u0000");
        s.setItem("zeros/A2", "s\n\n");
        s.setItem("zeros/AchieveLevel", "i7");
        s.setItem("zeros/MaxScore", "i1234");
        s.setItem("zeros/Z\u0000", "s\u0000");
    });
    PlayerPrefs::Open("zeros");
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("MaxScore"), 1234);
    EXPECT_EQ(PlayerPrefs::GetString("A0"), std::string("\0x", 2));
    EXPECT_EQ(PlayerPrefs::GetString("A2"), "\n\n");
    // A number that does not read whole is not read at all: the default, and the item is there.
    EXPECT_TRUE(PlayerPrefs::HasKey("A1"));
    EXPECT_EQ(PlayerPrefs::GetInt("A1", -5), -5);
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
}

// A full storage: what it holds is read, and the store says new values are not kept.
TEST_F(BrowserStoreTest, AFullStorageIsReadAndSaysNewProgressIsNotSaved) {
    EM_ASM({
        window.localStorage.setItem("full/AchieveLevel", "i5");
        window.canopySetItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function() {
            throw new DOMException("full", "QuotaExceededError");
        };
    });
    PlayerPrefs::Open("full");
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 5);
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_NE(PlayerPrefs::OpenProblem().find("full"), std::string::npos) << PlayerPrefs::OpenProblem();
    PlayerPrefs::SetInt("AchieveLevel", 6);
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 6);
    const int stored =
        EM_ASM_INT({ return window.localStorage.getItem("full/AchieveLevel") == "i5" ? 1 : 0; });
    EXPECT_EQ(stored, 1) << "what the storage held stays";
}

}  // namespace
}  // namespace canopy
