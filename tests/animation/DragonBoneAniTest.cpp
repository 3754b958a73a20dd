/*
 * Covers a DragonBoneAni as a component: starting animations, returning to the default one,
 * swapping slot shaders, forwarding frame events and tearing the skeleton down. Play-once calls
 * add a callback to OnComplite, and the skeleton's completion runs that list and then empties it;
 * most timing checks here follow from this. Play counts live in the skeleton data, which displays
 * of the same data share, while shader state and callbacks belong to one player. The tests start
 * something, run frames with Tick on either side of the 0.5 s end, and compare the animation name,
 * the shaders or the object's lifetime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "animation/DragonBoneAni.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/SlotRenderer.h"

namespace canopy::testing {
namespace {

// Puts a display and a player on the same object, so the player drives that display without
// mArmature being set by hand. Both pointers are raw and go stale when a test destroys the object,
// which is why teardown tests keep a Ref instead.
class DragonBoneAniTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        display_ = &Display();
        player_ = &display_->gameObject().AddComponent<DragonBoneAni>();
    }
    // The shader each slot child draws with, in child order ("" for one still on the default
    // sprite material, which it has not been given a material of its own).
    std::vector<std::string> SlotShaders() const {
        std::vector<std::string> out;
        // Only direct children with a SlotRenderer add an entry, so the result can be shorter than
        // the child list.
        for (const auto& child : display_->gameObject().children()) {
            if (const auto* r = child->GetComponent<SlotRenderer>()) {
                out.push_back(r->sharedMaterial() ? r->sharedMaterial()->shader() : "");
            }
        }
        return out;
    }
    // A player on an object of its own, set in the editor to drive `display`.
    static DragonBoneAni& Remote(ArmatureComponent& display) {
        GameObject& holder = GameObject::Create("holder");
        // The holder is inactive while mArmature is assigned, so the component is activated with
        // its target already in place.
        holder.SetActive(false);
        auto& remote = holder.AddComponent<DragonBoneAni>();
        remote.mArmature = display;
        holder.SetActive(true);
        return remote;
    }
    // Counts completions of a display without involving a player. It returns an index into
    // counters_, not the count itself, which must be read after the frames have run.
    int Completes(ArmatureComponent& display) {
        auto counter = std::make_shared<int>(0);
        // The listener holds its own share of the counter, so the integer outlives whichever of
        // the fixture and the listener goes first, and growth of counters_ does not move it.
        display.armature()->AddEventListener(
            EventObject::kComplete,
            ArmatureListener::FromLambda([counter](const EventObject&) { ++*counter; }));
        counters_.push_back(counter);
        return static_cast<int>(counters_.size()) - 1;
    }

    ArmatureComponent* display_ = nullptr;
    DragonBoneAni* player_ = nullptr;
    std::vector<std::shared_ptr<int>> counters_;
    std::shared_ptr<Material> default_ = std::make_shared<Material>("Sprites/Default");
    std::shared_ptr<Material> flash_ = std::make_shared<Material>("Sprites/Flash");
};

TEST_F(DragonBoneAniTest, PlayOnceThenTheDefaultAnimationWithTheDefaultShaderBack) {
    player_->SetDefaultShader(default_);
    player_->SetShader(flash_);
    EXPECT_FALSE(player_->IsShaderDefualt);
    EXPECT_EQ(SlotShaders(), std::vector<std::string>(3, "Sprites/Flash"));

    // The return to the default is registered here and runs at the completion, restoring the
    // shader along with the animation.
    player_->PlayOnceAndGotoDefault("attack");
    Tick(20);  // 0.33 s of 0.5
    EXPECT_EQ(Playing(*display_), "attack");
    EXPECT_FALSE(player_->IsShaderDefualt);
    // 32 frames in total are 0.53 s, just past the 0.5 s end.
    Tick(12);
    EXPECT_EQ(Playing(*display_), "idle") << "default index 0";
    EXPECT_TRUE(player_->IsShaderDefualt);
    EXPECT_EQ(SlotShaders(), std::vector<std::string>(3, "Sprites/Default"));
    EXPECT_TRUE(player_->OnComplite.empty());
}

TEST_F(DragonBoneAniTest, CompletionsAreOneShotEvenForCallbacksAddedWhileTheyRun) {
    int first = 0;
    int late = 0;
    // This callback adds another to the list that is being run, which must neither run in the same
    // round nor survive it.
    player_->AddCompliteCallBack(CompliteFuction::FromLambda([&] {
        ++first;
        player_->AddCompliteCallBack(CompliteFuction::FromLambda([&] { ++late; }));
    }));
    // Twice before the completion: the default comes back through two registrations.
    player_->PlayOnceAndGotoDefault("attack");
    player_->PlayOnceAndGotoDefault("attack");
    // One callback from the test and one from each play-once call.
    EXPECT_EQ(player_->OnComplite.size(), 3u);
    Tick(32);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(player_->OnComplite.empty()) << "the late one was dropped with the rest";
    EXPECT_EQ(Playing(*display_), "idle");

    // A callback that starts another play-once loses that play's registration: the default never
    // returns after the second play.
    player_->AddCompliteCallBack(
        CompliteFuction::FromLambda([&] { player_->PlayOnceAndGotoDefault("wave"); }));
    // When "attack" ends, the callback starts "wave" and registers the return to the default, and
    // then the list is emptied with that registration in it.
    player_->PlayByIndex(1);  // attack
    Tick(32);
    EXPECT_EQ(Playing(*display_), "wave");
    // "wave" now plays once for 0.5 s, so a full second is enough to show that its end brings
    // nothing back.
    Tick(60);
    EXPECT_EQ(Playing(*display_), "wave");
    EXPECT_TRUE(player_->OnComplite.empty());

    // Removing takes out the latest equal registration; clearing takes all.
    const auto once = CompliteFuction::Bind(player_, &DragonBoneAni::PlayDefaultAni);
    player_->AddCompliteCallBack(once);
    player_->AddCompliteCallBack(CompliteFuction::FromLambda([&] { ++late; }));
    player_->AddCompliteCallBack(once);
    // From once, lambda, once the last entry goes, leaving once at index 0. Taking out the first
    // match would have left the lambda there.
    player_->OnComplite -= once;
    ASSERT_EQ(player_->OnComplite.size(), 2u);
    EXPECT_EQ(player_->OnComplite.callbacks()[0], once);
    player_->ClearCompliteCallBack();
    EXPECT_TRUE(player_->OnComplite.empty());
}

// Both displays are built from the same parsed data, so the count written through one player is
// seen by the other display.
TEST_F(DragonBoneAniTest, PlayOnceChangesTheStoredCountForEveryArmatureOfTheData) {
    ArmatureComponent& other = Display();
    const int otherCompletes = Completes(other);
    ASSERT_EQ(player_->getAnimationData("wave")->playTimes, 3);
    player_->PlayOnceAndGotoDefault("wave");
    EXPECT_EQ(player_->getAnimationData("wave")->playTimes, 1);
    EXPECT_EQ(other.armature()->data().GetAnimation("wave")->playTimes, 1);

    // A plain play of the same animation on another armature of that data now plays once.
    other.animation().Play("wave", -1);
    // 32 frames are 0.53 s: past one round of 0.5 s, but well short of the 1.5 s that three rounds
    // would take.
    Tick(32);
    EXPECT_EQ(*counters_[static_cast<std::size_t>(otherCompletes)], 1);
    EXPECT_EQ(Playing(*display_), "idle");
}

TEST_F(DragonBoneAniTest, AnEndlessAnimationNeverCompletesSoTheDefaultNeverReturns) {
    player_->PlayOnceByIndexAndGotoDefault(player_->FindIndex("spin"));
    EXPECT_EQ(player_->getAnimationData("spin")->playTimes, 0) << "the index form leaves the count";
    // Three seconds are six rounds of 0.5 s, and a play count of 0 reports no completion after
    // them.
    Tick(180);
    EXPECT_EQ(Playing(*display_), "spin");
}

TEST_F(DragonBoneAniTest, TheDefaultFadesInWhilePlayOnceStartsAtFullWeight) {
    player_->FadeInTime = 0.2f;
    player_->PlayDefaultAni();
    // One frame is 1/60 s of a 0.2 s fade, so the weight has left zero but is still small.
    Tick();
    const AnimationTrack* idle = display_->animation().GetTrack("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_GT(idle->weight(), 0.0f);
    EXPECT_LT(idle->weight(), 0.2f);

    player_->PlayOnceAndGotoDefault("attack");
    // The same single frame is enough for full weight here, because a play-once start does not use
    // FadeInTime.
    Tick();
    const AnimationTrack* attack = display_->animation().GetTrack("attack");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->weight(), 1.0f);
    // With the frame above this makes 31, or 0.52 s: "attack" has just ended and "idle" is only a
    // frame or so into its 0.2 s fade.
    Tick(30);
    idle = display_->animation().GetTrack("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_LT(idle->weight(), 1.0f) << "back to the default, fading in again";

    // The argument is stored in FadeInTime, so it also replaces the 0.2 set earlier for later
    // plays.
    player_->PlayDefaultAnimation(0);
    EXPECT_EQ(player_->FadeInTime, 0.0f);
    Tick();
    EXPECT_EQ(display_->animation().GetTrack("idle")->weight(), 1.0f);
}

TEST_F(DragonBoneAniTest, IndexesAndNamesOutsideTheListPlayNothing) {
    EXPECT_EQ(player_->FindIndex("wave"), 2);
    EXPECT_EQ(player_->FindIndex("Wave"), -1) << "case-sensitive";
    EXPECT_EQ(player_->FindName(3), "spin");
    EXPECT_EQ(player_->FindName(-1), "");
    EXPECT_EQ(player_->FindName(4), "");
    EXPECT_EQ(player_->getAnimationData("none"), nullptr);

    player_->PlayByIndex(4);
    player_->PlayByIndex(-1);
    DragonBoneAni::PlayByIndex(*display_, 9);
    // The play-once forms must also register nothing when the animation is missing. A leftover
    // callback would bring the default back at the end of some unrelated play.
    player_->PlayOnceAndGotoDefault("");
    player_->PlayOnceAndGotoDefault("none");
    player_->PlayOnceByIndexAndGotoDefault(7);
    player_->PlayOnceByIndexAndClear(-2);
    EXPECT_EQ(Playing(*display_), "");
    EXPECT_TRUE(player_->OnComplite.empty());

    // An absent default: nothing plays, and the default shader still comes back.
    player_->SetDefaultShader(default_);
    player_->SetShader(flash_);
    // The default is kept as an index looked up by name, and a name that is not in the list gives
    // -1.
    player_->SetDefault("none");
    EXPECT_EQ(player_->mDefaultPlayIndex, -1);
    player_->PlayDefaultAni();
    EXPECT_EQ(Playing(*display_), "");
    EXPECT_TRUE(player_->IsShaderDefualt);

    player_->SetDefault("spin");
    player_->PlayDefaultAni();
    EXPECT_EQ(Playing(*display_), "spin");
    // The static form takes the display itself and does not go through a player's default or
    // callbacks.
    DragonBoneAni::PlayByIndex(*display_, 2);
    EXPECT_EQ(Playing(*display_), "wave");
    DragonBoneAni::PlayByIndex(*display_, 0);
    EXPECT_EQ(Playing(*display_), "idle");
    player_->Stop();
    EXPECT_FALSE(display_->animation().isPlaying());
}

TEST_F(DragonBoneAniTest, EachSlotKeepsItsOwnTintAcrossASwapAndBack) {
    GameObject& root = display_->gameObject();
    // Three different colours, one with half alpha, so that a tint shared between slots or mixed
    // up in order would show.
    const Color tints[] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0.2f, 0.4f, 0.6f, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        // material() gives the slot an instance of its own to colour; sharedMaterial() is then
        // used to read it without making another.
        root.children()[i]->GetComponent<SlotRenderer>()->material().SetColor(tints[i]);
    }
    player_->SetDefaultShader(default_);
    player_->SetShader(flash_);
    // The tint has to survive two changes of shader, to the flash one and back.
    player_->BackToDefaultShader();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* renderer = root.children()[i]->GetComponent<SlotRenderer>();
        EXPECT_EQ(renderer->sharedMaterial()->shader(), "Sprites/Default");
        EXPECT_EQ(renderer->sharedMaterial()->color(), tints[i]);
    }
    // The swap changes the slots' own instances only: the materials it was given stay as made.
    EXPECT_EQ(flash_->shader(), "Sprites/Flash");
    // Neither source material has gained a colour, so the tints were carried over on the slots'
    // instances and not written to what the player was given.
    EXPECT_FALSE(flash_->HasProperty("_Color"));
    EXPECT_FALSE(default_->HasProperty("_Color"));
}

TEST_F(DragonBoneAniTest, ShaderSwapsTouchTheDirectSlotChildrenButTheKeptOne) {
    GameObject& root = display_->gameObject();
    // A plain child and a renderer one level deeper are not slots: left alone.
    GameObject& plain = GameObject::Create("plain", &root.transform());
    auto& deeper =
        GameObject::Create("deeper", &root.children()[1]->transform()).AddComponent<SpriteRenderer>();
    // Slot children come first in the child list, in data order, so 0 is "body", 1 is "hand" and 2
    // is "weapon".
    GameObject& kept = *root.children()[0];
    // The kept child shows as "" in the lists below, because no swap ever gives it a material.
    player_->SetShaderNotoChangedChild(&kept);

    player_->SetShader(flash_);
    EXPECT_FALSE(player_->IsShaderDefualt);
    EXPECT_EQ(SlotShaders(), (std::vector<std::string>{"", "Sprites/Flash", "Sprites/Flash"}));
    EXPECT_EQ(deeper.sharedMaterial(), nullptr);
    EXPECT_EQ(plain.GetComponent<Renderer>(), nullptr);

    // No default shader set: going back does nothing.
    player_->BackToDefaultShader();
    EXPECT_FALSE(player_->IsShaderDefualt);
    EXPECT_EQ(SlotShaders()[1], "Sprites/Flash");

    // Setting a default while another shader is on applies it at once, without a call to
    // BackToDefaultShader.
    player_->SetDefaultShader(default_);
    EXPECT_TRUE(player_->IsShaderDefualt);
    EXPECT_EQ(SlotShaders(), (std::vector<std::string>{"", "Sprites/Default", "Sprites/Default"}));
    // Already default: other code's change stays.
    root.children()[2]->GetComponent<SlotRenderer>()->SetSharedMaterial(flash_);
    // The player goes by its flag and not by the slots' materials, so with the flag already true
    // it leaves the slots as they are.
    player_->BackToDefaultShader();
    EXPECT_EQ(SlotShaders()[2], "Sprites/Flash");

    // Swapped, then back after a delay of game time.
    player_->SetShader(flash_);
    player_->BackToDefaultShaderWithDelay(0.5f);
    // 0.33 s of the 0.5 s delay; the 12 frames after the first check bring it to 0.53 s.
    Tick(20);
    EXPECT_EQ(SlotShaders()[1], "Sprites/Flash");
    Tick(12);
    EXPECT_EQ(SlotShaders(), (std::vector<std::string>{"", "Sprites/Default", "Sprites/Default"}));

    // A player without a skeleton only notes the swap.
    DragonBoneAni& bare = GameObject::Create("bare").AddComponent<DragonBoneAni>();
    bare.SetShader(flash_);
    EXPECT_FALSE(bare.IsShaderDefualt);
}

TEST_F(DragonBoneAniTest, FrameEventsReachTheOneCallbackOfTheirName) {
    std::vector<std::string> heard;
    player_->AddEventCallBack("fireOn", EventCallBackFuction::FromLambda(
                                            [&](const EventObject& e) { heard.push_back("on:" + e.name); }));
    player_->AddEventCallBack("fireOff", EventCallBackFuction::FromLambda([&](const EventObject& e) {
                                  heard.push_back("off:" + e.name);
                              }));
    // A name holds one callback. The second registration throws and the first stays in place, as
    // the missing "second" in the list shows.
    EXPECT_THROW(
        player_->AddEventCallBack("fireOn", EventCallBackFuction::FromLambda(
                                                [&](const EventObject&) { heard.push_back("second"); })),
        DuplicateKeyError);
    player_->Play("attack");
    // The run covers both events, at 0.1 s and 0.4 s, and they are heard in time order.
    Tick(32);
    EXPECT_EQ(heard, (std::vector<std::string>{"on:fireOn", "off:fireOff"}));
}

TEST_F(DragonBoneAniTest, PlayOnceAndClearTearsTheSkeletonDownWhenDone) {
    const Ref<GameObject> object = display_->gameObject();
    // A raw pointer, so it may be read only while the display exists; after the clear the test
    // looks at the Ref alone.
    Armature* armature = display_->armature();
    player_->PlayOnceAndClear("attack");
    Tick(20);
    EXPECT_FALSE(armature->disposed());
    Tick(12);
    EXPECT_EQ(object, nullptr) << "the display object went with the skeleton";

    // On an object of its own, the player outlives the skeleton it cleared.
    ArmatureComponent& other = Display();
    DragonBoneAni& remote = Remote(other);
    GameObject& holder = remote.gameObject();
    const Ref<GameObject> otherObject = other.gameObject();
    // Index 1 is "attack", so the 32 frames below reach its end.
    remote.PlayOnceByIndexAndClear(1);
    Tick(32);
    EXPECT_EQ(otherObject, nullptr);
    EXPECT_NE(Ref<GameObject>(holder), nullptr);
    remote.Play("attack");  // nothing left to play: no error
    // Destroying the holder clears the player a second time, now with no skeleton left, and this
    // must pass quietly.
    Object::Destroy(holder);
    Tick();
}

TEST_F(DragonBoneAniTest, DestroyingThePlayersObjectClearsIt) {
    // The player on one object drives a skeleton on another: destroying the player's object
    // disposes of the skeleton with its display object too.
    DragonBoneAni& remote = Remote(*display_);
    remote.PlayOnceAndGotoDefault("attack");
    const Ref<GameObject> object = display_->gameObject();
    // Destroyed before "attack" has ended, so the skeleton goes because of the player's object and
    // not because of a completion.
    Object::Destroy(remote.gameObject());
    Tick();
    EXPECT_EQ(object, nullptr);
}

TEST_F(DragonBoneAniTest, CopiesKeepTheSettingsNotTheCallbacks) {
    player_->FadeInTime = 0.3f;
    player_->SetDefault("spin");
    int originalCompletions = 0;
    player_->AddCompliteCallBack(CompliteFuction::FromLambda([&] { ++originalCompletions; }));
    player_->AddEventCallBack("fireOn", EventCallBackFuction::FromLambda([](const EventObject&) {}));
    // This reference points inside the hierarchy being copied, so the copy must refer to its own
    // child and not to the original's.
    player_->SetShaderNotoChangedChild(display_->gameObject().children()[0].get());
    GameObject& copy = Object::Instantiate(display_->gameObject());
    auto* copied = copy.GetComponent<DragonBoneAni>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->notoChangedObj.get(), copy.children()[0].get()) << "the kept child of the copy";
    EXPECT_EQ(copied->mArmature, copy.GetComponent<ArmatureComponent>()) << "drives the copy's skeleton";
    EXPECT_EQ(copied->mDefaultPlayIndex, 3);
    EXPECT_EQ(copied->FadeInTime, 0.3f);
    EXPECT_TRUE(copied->OnComplite.empty());
    EXPECT_TRUE(copied->aniEvent.empty());
    copied->PlayOnceAndGotoDefault("attack");
    // 0.53 s, so the copy finishes "attack" and returns to "spin", the default it took over by
    // index. The original has played nothing.
    Tick(32);
    EXPECT_EQ(Playing(*copy.GetComponent<ArmatureComponent>()), "spin");
    EXPECT_EQ(Playing(*display_), "");
    // The copied skeleton reports its end to the copy alone, not to the original's player.
    EXPECT_EQ(originalCompletions, 0);
}

}  // namespace
}  // namespace canopy::testing
