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

}  // namespace
}  // namespace canopy::testing
