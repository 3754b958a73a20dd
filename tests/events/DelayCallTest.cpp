/*
 * Checks the cooldown counter and the components that run something after a delay: calls queued on
 * a shared component, callbacks with one component each, and carriers that show, enable, destroy
 * or create an object. Most tests queue the work, step frames of known length and compare the
 * frame number on which it ran. That number comes from the fixture's own counter, which moves on
 * before each frame. The tests also follow who is removed afterwards, since some components take
 * only themselves away and others the object made to carry them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/CoolTime.h"
#include "events/DelayActive.h"
#include "events/DelayPlayEffect.h"
#include "events/FuctionDelayRun.h"
#include "events/RunWithDelayWithIndex.h"
#include "events/SmartCodeHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

// The counter runs upwards from 0 to the maximum. GetLeftTime returns that counter, the time
// already passed, while GetCoolTimeLeft returns what remains: after 0.5 s of 2 s they are 0.5 and
// 1.5, and the rate is 0.5 / 2 = 0.25.
TEST(CoolTimeTest, AccumulatesUpToItsMaximum) {
    CoolTime cd(2);
    cd.Update(1);
    EXPECT_FALSE(cd.IsColdDown());
    cd.Update(1);
    EXPECT_TRUE(cd.IsColdDown());
    cd.Update(1);
    EXPECT_EQ(cd.GetLeftTime(), 2.0f) << "never past the maximum";

    cd.IntoCoolDown(0);
    cd.Update(0.5f);
    EXPECT_FLOAT_EQ(cd.GetRate(), 0.25f);
    EXPECT_FLOAT_EQ(cd.GetCoolTimeLeft(), 1.5f);
    EXPECT_FLOAT_EQ(cd.GetLeftTime(), 0.5f);
    EXPECT_EQ(cd.GetMaxTime(), 2.0f);

    cd.EndCoolDown();
    EXPECT_TRUE(cd.IsColdDown());
    EXPECT_EQ(cd.GetCoolTimeLeft(), 0.0f);

    // Sets a new maximum and a new counter together: 1 of 4 gives the rate 0.25.
    cd.ResetCoolTime(4, 1);
    EXPECT_FLOAT_EQ(cd.GetRate(), 0.25f);
    EXPECT_EQ(cd.GetMaxTime(), 4.0f);

    // A counter set past its maximum is ready and left alone by Update.
    cd.IntoCoolDown(6);
    cd.Update(1);
    EXPECT_EQ(cd.GetLeftTime(), 6.0f);

    // No length: ready at once, and complete rather than 0/0.
    CoolTime none(0);
    EXPECT_TRUE(none.IsColdDown());
    EXPECT_EQ(none.GetRate(), 1.0f);
}

// Frames of 0.25 s unless a test says otherwise: every delay below is a whole number of frames.
class DelayTest : public testing::EngineTest {
protected:
    // Exact in binary, so the sums reach a delay such as 0.5 or 1.0 exactly and not one frame
    // late.
    static constexpr float kStep = 0.25f;
    void Step(int frames = 1, float dt = kStep) {
        for (int i = 0; i < frames; ++i) {
            // Raised before the frame runs, so a callback inside the first frame sees 1.
            ++frame_;
            Tick(1, dt);
        }
    }
    // Records "<name>@<frame>" when it runs.
    std::function<void()> Note(std::string name) {
        // The frame number is read when the function runs, not when it is made; only the name is
        // fixed here.
        return [this, name = std::move(name)] { runs_.push_back(name + "@" + std::to_string(frame_)); };
    }
    int frame_ = 0;
    std::vector<std::string> runs_;
};

using FuctionDelayRunTest = DelayTest;

TEST_F(FuctionDelayRunTest, CallsOnOneObjectShareAComponentAndRunWhenTheirTimeIsReached) {
    GameObject& obj = GameObject::Create("Host");
    FuctionDelayRun& first = FuctionDelayRun::DelayCall(obj, 1.0f, Note("f"));
    FuctionDelayRun& second = FuctionDelayRun::DelayCall(obj, 0.5f, Note("g"));
    // A delay of zero or less does not run inside DelayCall. It waits for the component's next
    // update, which is frame 1, and keeps the order in which the calls were added.
    FuctionDelayRun::DelayCall(obj, 0.0f, Note("zero"));
    FuctionDelayRun::DelayCall(obj, -1.0f, Note("negative"));
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(obj.GetComponents<FuctionDelayRun>().size(), 1u);

    Step(4);
    EXPECT_EQ(runs_, (std::vector<std::string>{"zero@1", "negative@1", "g@2", "f@4"}));
    // Calls that have run are taken off the list, which the removal of an idle component depends
    // on.
    EXPECT_TRUE(first.delayCalls.empty());
}

// The calls are walked while one of them adds to the list, so the pass has to cope with the list
// growing under it and also reach the new entries.
TEST_F(FuctionDelayRunTest, ACallAddedByARunningCallIsAdvancedInTheSamePass) {
    GameObject& obj = GameObject::Create("Host");
    FuctionDelayRun::DelayCall(obj, 0.5f, [&] {
        Note("f")();
        // Advanced by this frame's time already, so it is due one frame later, not two.
        FuctionDelayRun::DelayCall(obj, 0.5f, Note("later"));
        // Due at once, so the pass that is running still reaches it: it is noted on frame 2, after
        // the call that added it.
        FuctionDelayRun::DelayCall(obj, 0.0f, Note("now"));
    });
    Step(4);
    EXPECT_EQ(runs_, (std::vector<std::string>{"f@2", "now@2", "later@3"}));
}

// The idle time allowed depends on whether a call has run: 3 s from the start without one, which
// is six frames of 0.5 s, and 5 s after the last one, which is ten frames.
TEST_F(FuctionDelayRunTest, TheComponentGoesThreeSecondsAfterItCameWithoutCallsAndFiveAfterItsLastCall) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> setup;
        // Counted from the frame after the case's object was made. The component must still be
        // there after this many frames and be gone one frame later, so a limit that is off by one
        // frame either way fails.
        int lastFramePresent;  // frames of 0.5 s
    };
    const Case cases[] = {
        {"never called", [](GameObject& o) { o.AddComponent<FuctionDelayRun>(); }, 5},
        // The call runs on frame 2; five seconds later is frame 12.
        {"last call ran", [](GameObject& o) { FuctionDelayRun::DelayCall(o, 1.0f, [] {}); }, 11},
        // Pending calls keep it well past three seconds; it runs on frame 8, gone ten frames on.
        {"long call", [](GameObject& o) { FuctionDelayRun::DelayCall(o, 4.0f, [] {}); }, 17},
    };
    for (const Case& c : cases) {
        GameObject& obj = GameObject::Create(c.what);
        c.setup(obj);
        // Turns null when the component is destroyed, so it can be checked on both sides of the
        // removal.
        Ref<FuctionDelayRun> run(obj.GetComponent<FuctionDelayRun>());
        Step(c.lastFramePresent, 0.5f);
        EXPECT_NE(run, nullptr) << c.what;
        Step(1, 0.5f);
        EXPECT_EQ(run, nullptr) << c.what;
        EXPECT_TRUE(obj.GetComponents<FuctionDelayRun>().empty()) << c.what;
    }

    GameObject& keep = GameObject::Create("keep");
    FuctionDelayRun::DelayCall(keep, 0.5f, Note("kept")).DestroyOnCallDone = false;
    // Twenty seconds, far beyond both idle limits, so only the cleared flag can have kept the
    // component.
    Step(40, 0.5f);
    EXPECT_NE(keep.GetComponent<FuctionDelayRun>(), nullptr);
    EXPECT_EQ(runs_.size(), 1u);
}

// Calls a shortcut from LateUpdate, after the delayed-call components of the frame have run.
class LateCaller : public Behaviour {
public:
    std::function<void()> once;
    void LateUpdate() override {
        if (once) {
            // Moved out and cleared before it is called, so it runs once, and the callback may
            // store a new function in once without having it wiped afterwards.
            auto call = std::move(once);
            once = nullptr;
            call();
        }
    }
};

TEST_F(FuctionDelayRunTest, ACallAddedWhileTheComponentIsBeingRemovedGetsAFreshOne) {
    GameObject& obj = GameObject::Create("Host");
    obj.AddComponent<FuctionDelayRun>();
    auto& late = obj.AddComponent<LateCaller>();
    Step(11);  // 2.75 s
    // Frame 12 uses up the three idle seconds: the component is removed at the end of that frame.
    late.once = [&] { FuctionDelayRun::DelayCall(obj, 0.25f, Note("kept")); };
    Step(1);
    // One component is left after the frame: the old one is gone and the fresh one has taken the
    // call.
    ASSERT_EQ(obj.GetComponents<FuctionDelayRun>().size(), 1u);
    Step(1);
    // The fresh component is first updated on frame 13, and its 0.25 s are over in that same
    // frame.
    EXPECT_EQ(runs_, (std::vector<std::string>{"kept@13"}));
}

TEST_F(FuctionDelayRunTest, TimeCountsOnlyWhileEnabledAndActiveAndFollowsTheTimeScale) {
    GameObject& obj = GameObject::Create("Host");
    FuctionDelayRun& run = FuctionDelayRun::DelayCall(obj, 1.0f, Note("f"));
    // Half of the second is counted here. The 16 frames that follow add nothing, so the remaining
    // two quarters fall on frames 19 and 20.
    Step(2);
    obj.SetActive(false);
    Step(8);
    // Disabled before the object is switched on again, so that no frame in between finds the
    // component both enabled and active.
    run.SetEnabled(false);
    obj.SetActive(true);
    Step(8);
    run.SetEnabled(true);
    EXPECT_TRUE(runs_.empty());
    Step(1);
    EXPECT_TRUE(runs_.empty()) << "0.75 s counted";
    Step(1);
    EXPECT_EQ(runs_, (std::vector<std::string>{"f@20"}));

    // The scale is shared by the whole program, so it is put back before the final check and does
    // not slow down later tests.
    const float savedScale = Time::timeScale;
    Time::timeScale = 0.5f;
    FuctionDelayRun::DelayCall(obj, 0.5f, Note("scaled"));
    Step(3);
    EXPECT_EQ(runs_.size(), 1u) << "three frames of 0.25 s at half speed are 0.375 s";
    // The fourth frame brings the scaled time to 4 * 0.125 = 0.5 s, which is frame 24.
    Step(1);
    Time::timeScale = savedScale;
    EXPECT_EQ(runs_.back(), "scaled@24");
}

// The call that throws has to be off the list before it is run. Otherwise it would throw again
// each frame, and the call behind it would never get its turn.
TEST_F(FuctionDelayRunTest, AThrowingCallRunsOnceAndTheOthersStillRun) {
    LogCapture log;
    GameObject& obj = GameObject::Create("Host");
    int throws = 0;
    FuctionDelayRun::DelayCall(obj, 0.25f, [&] {
        ++throws;
        throw std::runtime_error("broken call");
    });
    FuctionDelayRun::DelayCall(obj, 0.25f, Note("after"));
    // Both calls are due on frame 1. The first one throws there, and the second runs on frame 2.
    Step(3);
    EXPECT_EQ(throws, 1);
    EXPECT_TRUE(log.Contains("broken call", LogLevel::Error));
    // The throw ended that frame's pass; the next one picks up where it stopped.
    EXPECT_EQ(runs_, (std::vector<std::string>{"after@2"}));
}

TEST_F(FuctionDelayRunTest, PendingCallsGoWithTheirObject) {
    GameObject& obj = GameObject::Create("Host");
    FuctionDelayRun::DelayCall(obj, 0.5f, Note("lost"));
    // Destroy takes effect with the next frame, before the half second is up, so the call must be
    // dropped and not run early or on its own.
    Object::Destroy(obj);
    Step(4);
    EXPECT_TRUE(runs_.empty());
}

using RunWithDelayWithIndexTest = DelayTest;

// Unlike FuctionDelayRun, each callback gets a component of its own, which hands its index to the
// callback and then removes itself. They run by delay and not by the order of adding: 1 on frame
// 2, 3 on frame 3, 2 on frame 4.
TEST_F(RunWithDelayWithIndexTest, EachCallbackWaitsOnItsOwnComponentAndRemovesIt) {
    GameObject& obj = GameObject::Create("Host");
    std::vector<std::string> calls;
    auto record = [&](int index) { calls.push_back(std::to_string(index) + "@" + std::to_string(frame_)); };
    RunWithDelayWithIndex::AddDelayCallBack(obj, record, 1.0f, 2);
    RunWithDelayWithIndex::AddDelayCallBack(obj, record, 0.5f, 1);
    auto& replaced = RunWithDelayWithIndex::AddDelayCallBack(obj, record, 0.25f, 9);
    // Replaces callback, delay and index together, so index 9 and its 0.25 s must leave no trace.
    replaced.SetDelayCallBack(record, 0.75f, 3);
    auto& silent = obj.AddComponent<RunWithDelayWithIndex>();  // no callback: it only goes
    Ref<RunWithDelayWithIndex> silentRef(silent);
    EXPECT_EQ(obj.GetComponents<RunWithDelayWithIndex>().size(), 4u);

    Step(1);
    EXPECT_EQ(silentRef, nullptr);
    Step(1);
    EXPECT_EQ(obj.GetComponents<RunWithDelayWithIndex>().size(), 2u) << "the one for index 1 is gone";
    Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"1@2", "3@3", "2@4"}));
    EXPECT_TRUE(obj.GetComponents<RunWithDelayWithIndex>().empty());
}

using DelayActiveTest = DelayTest;

// The thing acted on may be switched off or destroyed, so the waiting is done by a separate
// carrier object, which goes away once it has acted.
TEST_F(DelayActiveTest, CreatorsActOnTheirTargetFromACarrierOfTheirOwn) {
    GameObject& panel = GameObject::Create("Panel");
    GameObject& doomed = GameObject::Create("Doomed");
    GameObject& host = GameObject::Create("Host");
    auto& script = host.AddComponent<LateCaller>();

    Ref<GameObject> showCarrier(SmartCodeHelper::setDelayActive(0.5f, panel));
    Ref<GameObject> enableCarrier(DelayActive::setDelayEnable(0.75f, script));
    Ref<GameObject> destroyCarrier(DelayActive::setDelayDestroy(0.25f, doomed));
    Ref<GameObject> doomedRef(doomed);
    EXPECT_FALSE(panel.activeSelf()) << "hidden at once";
    EXPECT_FALSE(script.enabled()) << "disabled at once";
    EXPECT_EQ(showCarrier->name, DelayActive::kCarrierName);
    // A carrier below the panel would become inactive along with it, and then the time to show the
    // panel would never run out.
    EXPECT_EQ(showCarrier->parent(), nullptr);
    EXPECT_NE(showCarrier.get(), &panel);

    // The three delays end one frame apart, at 0.25, 0.5 and 0.75 s, so each step shows one action
    // while the later ones are still waiting.
    Step(1);
    EXPECT_EQ(doomedRef, nullptr);
    EXPECT_EQ(destroyCarrier, nullptr);
    EXPECT_FALSE(panel.activeSelf());
    Step(1);
    EXPECT_TRUE(panel.activeSelf()) << "its carrier kept counting while the panel was off";
    EXPECT_EQ(showCarrier, nullptr);
    EXPECT_FALSE(script.enabled());
    Step(1);
    EXPECT_TRUE(script.enabled());
    EXPECT_EQ(enableCarrier, nullptr);
}

TEST_F(DelayActiveTest, TargetsThatAreGoneAreSkipped) {
    GameObject& panel = GameObject::Create("Panel");
    GameObject& doomed = GameObject::Create("Doomed");
    Ref<GameObject> carrier(DelayActive::setDelayActive(0.5f, panel));
    // Gives the same carrier a second target, so that one is gone and one still there when the
    // time is up.
    carrier->GetComponent<DelayActive>()->destroyObj = doomed;
    Object::DestroyImmediate(panel);
    Step(2);
    EXPECT_EQ(carrier, nullptr);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr) << "the target still there is acted on";
}

TEST_F(DelayActiveTest, OnePlacedOnATemplateActsOnItsOwnCopyAndRemovesOnlyItself) {
    Resources::RegisterTemplate("Test/Panel", [](GameObject& root) {
        GameObject& tip = Resources::TemplateScene().CreateGameObject("Tip", &root.transform());
        tip.SetActive(false);
        auto& delay = root.AddComponent<DelayActive>();
        // Points at the template's own child. Instantiate has to redirect it to the child of the
        // copy, or the template would be changed instead.
        delay.activeObj = tip;
    });
    GameObject& copy = Object::Instantiate(*Resources::Load("Test/Panel"));
    GameObject* tip = copy.children().front().get();
    // Half the usual step, so that 0.125 s is still short of the wait of 0.2 s and the next frame
    // is past it.
    Step(1, 0.125f);
    EXPECT_FALSE(tip->activeSelf());
    Step(1, 0.125f);  // 0.25 s: past the 0.2 s it waits when nobody set it
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_FALSE(Resources::Load("Test/Panel")->children().front()->activeSelf()) << "template untouched";
    EXPECT_EQ(copy.GetComponent<DelayActive>(), nullptr);
    EXPECT_NE(GameObject::Find("Panel(Clone)"), nullptr) << "its object stays";
    // The registered templates outlive this test's objects, so they are cleared by hand here.
    Resources::ClearTemplates();
}

class DelayPlayEffectTest : public DelayTest {
protected:
    void SetUp() override {
        DelayTest::SetUp();
        // The scale of 3 and the child make a full copy recognisable: an effect without setScale
        // keeps 3, and a copy has one child.
        Resources::RegisterTemplate("Effect/Spark", [](GameObject& root) {
            root.transform().SetLocalScale({3, 3, 3});
            Resources::TemplateScene().CreateGameObject("Glow", &root.transform());
        });
    }
    void TearDown() override {
        // Cleared before the base fixture shuts down, the reverse of the order in SetUp.
        Resources::ClearTemplates();
        DelayTest::TearDown();
    }
    // Looks through the root objects of the active scene, so the template, which is built in a
    // scene of its own, is not counted. Instances are found by the plain name, without a suffix.
    std::vector<GameObject*> Sparks() {
        std::vector<GameObject*> found;
        for (GameObject* root : engine().activeScene().GetRootGameObjects()) {
            if (root->name == "Spark")
                found.push_back(root);
        }
        return found;
    }
};

TEST_F(DelayPlayEffectTest, MakesTheEffectWhenTheTimeIsUpThenRemovesItsCarrier) {
    // Due on frame 4, with scale 2 in place of the template's 3. The effect queued next is due on
    // frame 2, so the two also show that creation follows the delay.
    DelayPlayEffect& scaled = DelayPlayEffect::setDelayPlayEffect(1.0f, "Effect/Spark", {3, 4}).setScale(2);
    Ref<GameObject> carrier(scaled.gameObject());
    DelayPlayEffect::setDelayPlayEffect(0.5f, "Effect/Spark", {-1, 0});  // template scale kept
    Ref<GameObject> empty(DelayPlayEffect::setDelayPlayEffect(0.25f, "", {0, 0}).gameObject());

    Step(1);
    EXPECT_EQ(empty, nullptr);
    EXPECT_TRUE(Sparks().empty());
    Step(1);
    ASSERT_EQ(Sparks().size(), 1u);
    EXPECT_EQ(Sparks()[0]->transform().localScale().x, 3.0f);
    EXPECT_NE(carrier, nullptr);
    Step(2);
    ASSERT_EQ(Sparks().size(), 2u);
    // The second in the list is the one made last, on frame 4. Its position has x and y from the
    // call and z = 0.
    const GameObject& spark = *Sparks()[1];
    EXPECT_EQ(spark.transform().position().x, 3.0f);
    EXPECT_EQ(spark.transform().position().y, 4.0f);
    EXPECT_EQ(spark.transform().position().z, 0.0f);
    EXPECT_EQ(spark.transform().localScale().x, 2.0f);
    EXPECT_EQ(spark.transform().localScale().y, 2.0f);
    EXPECT_EQ(spark.transform().localScale().z, 2.0f);
    EXPECT_EQ(spark.children().size(), 1u) << "a full copy of the template";
    EXPECT_EQ(carrier, nullptr);

    // Placed on an object of its own (not made by setDelayPlayEffect): only the component goes.
    const Ref<GameObject> holder(&GameObject::Create("holder"));
    // The component knows whether it was made with a carrier. Here the object belongs to the test
    // and must still be there afterwards.
    auto& placed = holder->AddComponent<DelayPlayEffect>();
    placed.delayTime = 0.25f;
    placed.effectPrefab = "Effect/Spark";
    Step(2);
    EXPECT_EQ(Sparks().size(), 3u);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<DelayPlayEffect>(), nullptr);
}

TEST_F(DelayPlayEffectTest, AnUnknownPathIsReportedOnceAndTheCarrierStillGoes) {
    LogCapture log;
    Ref<GameObject> carrier(
        DelayPlayEffect::setDelayPlayEffect(0.25f, "Effect/Nothing", {0, 0}).gameObject());
    // Two frames more than the delay needs, so a component that kept trying would log more than
    // one error.
    Step(3);
    EXPECT_EQ(carrier, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// PlayEffect creates at once, with no frame in between. Scaling one instance must leave the other
// at the template's 3, so they share nothing that SetScale changes.
TEST_F(DelayPlayEffectTest, PlayEffectMakesAFreshUnpooledInstanceEachTime) {
    GameObject& a = SmartCodeHelper::PlayEffect("Effect/Spark", {1, 2});
    GameObject& b = SmartCodeHelper::PlayEffect("Effect/Spark", {1, 2});
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.name, "Spark");
    EXPECT_EQ(b.transform().position().y, 2.0f);
    SmartCodeHelper::SetScale(a, 0.5f);
    EXPECT_EQ(a.transform().localScale().z, 0.5f);
    EXPECT_EQ(b.transform().localScale().z, 3.0f);
}

}  // namespace
}  // namespace canopy
