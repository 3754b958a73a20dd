// The toast: shown with its text for its seconds of real time, a pause or not, and a newer message
// starting its time afresh.
#include <gtest/gtest.h>

#include "game/flow/views/ToastScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

class ToastTest : public EngineTest {
protected:
    void TearDown() override {
        Time::timeScale = 1;
        EngineTest::TearDown();
    }
};

TEST_F(ToastTest, ShowsItsTextForItsSecondsOfRealTimeEvenWhilePaused) {
    GameObject& holder = GameObject::Create("Toast");
    auto& toast = holder.AddComponent<ToastScript>();
    GameObject& plate = GameObject::Create("Plate", &holder.transform());
    Text& label = UIBuilder::AddLabel(GameObject::Create("Text", &plate.transform()), "", 20, Color::white());
    plate.SetActive(false);

    Time::timeScale = 0;  // a paused duel: real time still runs out
    toast.Show("Screenshot saved: a.png", 1.0f);
    EXPECT_TRUE(plate.activeSelf());
    EXPECT_EQ(label.text(), "Screenshot saved: a.png");
    Tick(30, 0.025f);  // 0.75 s
    EXPECT_TRUE(plate.activeSelf());
    toast.Show("Screenshot saved: b.png", 1.0f);  // afresh
    Tick(30, 0.025f);
    EXPECT_TRUE(plate.activeSelf());
    EXPECT_EQ(label.text(), "Screenshot saved: b.png");
    Tick(12, 0.025f);  // 1.05 s after the second
    EXPECT_FALSE(plate.activeSelf());
    EXPECT_FALSE(toast.IsShowing());
}

// A window names the file where it was written; a browser page hands the file on as a download
// under its own name, so the toast names that instead of a path inside the page.
TEST(ToastScreenshotTest, NamesThePathOrTheDownload) {
    struct Case {
        const char* path;
        bool downloaded;
        const char* message;
    };
    for (const Case& c : {
             Case{"data/screenshot-2027-01-03-183800.png", false,
                  "Screenshot saved: data/screenshot-2027-01-03-183800.png"},
             Case{"saves/canopy-duel/screenshot-2027-01-03-183800-2.png", true,
                  "Screenshot downloaded: screenshot-2027-01-03-183800-2.png"},
             Case{"screenshot-1.png", true, "Screenshot downloaded: screenshot-1.png"},
         }) {
        EXPECT_EQ(ToastScript::ScreenshotMessage(c.path, c.downloaded), c.message);
    }
}

}  // namespace
}  // namespace canopy::testing
