#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "events/ThreadHelper.h"
#include "platform/core/GameObject.h"
#include "scene/debug/DebugObject.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

class DebugObjectTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
        log_ = &GameObject::Create("DebugObject").AddComponent<DebugObject>();
        log_->debugText = [this](const std::string& text) { screen_ = text; };
        Tick();  // both claim their place
    }
    DebugObject* log_ = nullptr;
    std::string screen_;
};

TEST_F(DebugObjectTest, TwentyMessagesLeaveTheLastFifteenInTheListAndOnScreenAfterAFrame) {
    for (int i = 1; i <= 20; ++i) {
        DebugObject::Log("m" + std::to_string(i));
    }
    std::string expected;
    std::deque<std::string> list;
    for (int i = 6; i <= 20; ++i) {
        expected += "\nm" + std::to_string(i);
        list.push_back("m" + std::to_string(i));
    }
    EXPECT_EQ(log_->MessageList(), list);
    EXPECT_EQ(log_->debugTextString(), expected);
    EXPECT_EQ(screen_, "") << "the text reaches the screen on the main thread's next frame";
    Tick();
    EXPECT_EQ(screen_, expected);
    EXPECT_EQ(log_->shownText(), expected);
}

TEST_F(DebugObjectTest, ASecondLogDestroysItselfAndLogsFromThreadsAllArrive) {
    GameObject& second = GameObject::Create("DebugObject2");
    second.AddComponent<DebugObject>();
    Ref<GameObject> ref(second);
    Tick();
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(DebugObject::instance(), log_);

    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 5; ++i) DebugObject::Log("t" + std::to_string(t) + "." + std::to_string(i));
        });
    }
    for (auto& th : threads) th.join();
    Tick();
    EXPECT_EQ(log_->MessageList().size(), 15u);
    EXPECT_EQ(screen_, log_->debugTextString());
    for (int t = 0; t < 3; ++t) {
        EXPECT_NE(screen_.find("t" + std::to_string(t) + ".4"), std::string::npos) << "thread " << t;
    }
}

TEST(DebugObjectWithoutInstance, LogDoesNothing) {
    Engine engine;
    EXPECT_EQ(DebugObject::instance(), nullptr);
    EXPECT_NO_THROW(DebugObject::Log("nobody listens"));
    // A log made later starts empty.
    GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
    auto& log = GameObject::Create("DebugObject").AddComponent<DebugObject>();
    engine.Tick(1.0f / 60);
    EXPECT_TRUE(log.MessageList().empty());
}

}  // namespace
}  // namespace canopy
