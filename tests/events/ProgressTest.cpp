/*
 * Runs Progress components frame by frame in the engine fixture and records what happens in a
 * string log local to the test. Steps and the progress itself report through handlers built by
 * Note, so one comparison of the log checks both which handlers ran and in what order. SlowStep
 * adds a step that needs several frames, to show what a waiting step holds back. Removal is
 * observed through a Ref, which compares equal to nullptr once its object is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/GameHandler.h"
#include "events/Progress.h"
#include "events/TriggerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using ProgressTest = testing::EngineTest;

// The handler keeps a reference to `log`, so the log must outlive the object holding the handler;
// the text is moved into the closure.
std::shared_ptr<GameHandler> Note(std::vector<std::string>& log, std::string text) {
    return std::make_shared<GameHandler>(
        std::function<void()>([&log, text = std::move(text)] { log.push_back(text); }));
}

// Not over until `frames` updates have run.
class SlowStep : public GameProgressStep {
public:
    // `frames` must not be negative: IsStepOver tests for exactly zero and UpdateStep only counts
    // down.
    SlowStep(int frames, std::vector<std::string>& log) : left_(frames), log_(log) {}
    bool IsStepOver() override { return left_ == 0; }
    void UpdateStep() override {
        --left_;
        log_.push_back("update");
    }

private:
    int left_;
    std::vector<std::string>& log_;
};

TEST_F(ProgressTest, ThreeBaseStepsCompleteOnTheFirstFrameInOrder) {
    std::vector<std::string> log;
    GameObject& go = GameObject::Create("progress");
    auto& progress = go.AddComponent<Progress>();
    for (const char* name : {"one", "two", "three"}) {
        auto step = std::make_unique<GameProgressStep>();
        step->SetComplite(Note(log, name));
        progress.stepList.push_back(std::move(step));
    }
    progress.SetComplite(Note(log, "done"));
    Ref<GameObject> ref(go);
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "three", "done"}));
    EXPECT_EQ(ref, nullptr) << "the finished progress removes its object at the end of the frame";
}

TEST_F(ProgressTest, ARunningStepGetsOneUpdatePerFrameAndHoldsBackTheRest) {
    std::vector<std::string> log;
    auto& progress = GameObject::Create("progress").AddComponent<Progress>();
    auto slow = std::make_unique<SlowStep>(4, log);
    slow->SetComplite(Note(log, "slow over"));
    progress.stepList.push_back(std::move(slow));
    auto after = std::make_unique<GameProgressStep>();
    after->SetComplite(Note(log, "after"));
    progress.stepList.push_back(std::move(after));
    progress.SetComplite(Note(log, "done"));

    // The over check comes before the update, so frame 4 brings left_ to 0 without completing the
    // step. Frame 5 finds it over and runs all three handlers at once.
    Tick(4);
    EXPECT_EQ(log, (std::vector<std::string>(4, "update")));
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "update", "update", "slow over", "after",
                                             "done"}));
}

TEST_F(ProgressTest, EmptyProgressCompletesOnItsFirstFrame) {
    std::vector<std::string> log;
    GameObject& go = GameObject::Create("empty");
    go.AddComponent<Progress>().SetComplite(Note(log, "done"));
    Ref<GameObject> ref(go);
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_EQ(ref, nullptr);
}

TEST_F(ProgressTest, TriggerDataIsDisabledOnceRemovedAndThenRemovesItsObject) {
    GameObject& go = GameObject::Create("trigger");
    auto& trigger = go.AddComponent<TriggerData>();
    Ref<GameObject> ref(go);
    EXPECT_TRUE(trigger.IsEnable());
    trigger.SetIsEnable(false);
    EXPECT_FALSE(trigger.IsEnable());
    // Switched back on first, so the false below can only come from the removed flag.
    trigger.SetIsEnable(true);
    trigger.SetRemoved(true);
    EXPECT_FALSE(trigger.IsEnable()) << "removed wins over the switch";
    Tick();
    EXPECT_EQ(ref, nullptr);
}

}  // namespace
}  // namespace canopy
