/*
 * Drives a DragonAniPlayer, which waits out a list of cells and starts their animations through
 * the DragonBoneAni on the same object. The fixture puts that player on a fresh actor and fixes
 * the random seed, and a test then adds a sequencer and steps time in fixed frames. The checks
 * read two things after a frame: the animation last started and CheckIndex, the cell the sequencer
 * is waiting on. They cover the order of cells, looping, the play chance, switching off and
 * resuming.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "animation/DragonAniPlayer.h"
#include "animation/DragonBoneAni.h"
#include "util/RandomHelper.h"

namespace canopy::testing {
namespace {

// Frames of an eighth of a second; the waits are chosen to run out inside a frame, not on its edge.
constexpr float kStep = 0.125f;

class DragonAniPlayerTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        RandomHelper::SetSeed(11);
        display_ = &Display();
        player_ = &display_->gameObject().AddComponent<DragonBoneAni>();
    }
    static AniPlayeCell Cell(float wait, std::string name, float rate = 1) {
        AniPlayeCell c;
        c.waitTime = wait;
        c.aniName = std::move(name);
        c.playRate = rate;
        return c;
    }
    // The object is inactive while the component is added and filled in, so activation finds the
    // finished list and default name. The default "spin" is not the actor's first animation, which
    // lets the tests tell it from index 0.
    DragonAniPlayer& Sequencer(std::vector<AniPlayeCell> cells, bool loop = true,
                               std::string defaultName = "spin") {
        GameObject& o = display_->gameObject();
        o.SetActive(false);
        auto& s = o.AddComponent<DragonAniPlayer>();
        s.AniPlayCellList = std::move(cells);
        s.IsLoop = loop;
        s.defaultAniName = std::move(defaultName);
        o.SetActive(true);
        return s;
    }
    std::string Playing() const { return AnimationTest::Playing(*display_); }

    ArmatureComponent* display_ = nullptr;
    DragonBoneAni* player_ = nullptr;
};

TEST_F(DragonAniPlayerTest, StartsTheDefaultThenPlaysEachCellOnceItsWaitIsOver) {
    DragonAniPlayer& s = Sequencer({Cell(0.3f, "attack"), Cell(0.1f, "wave")}, false);
    Tick(1, kStep);
    EXPECT_EQ(player_->mDefaultPlayIndex, 3) << "the default is the sequencer's";
    EXPECT_EQ(Playing(), "spin");
    Tick(1, kStep);  // 0.25 s of the first wait
    EXPECT_EQ(Playing(), "spin");
    EXPECT_EQ(s.CheckIndex, 0);
    Tick(1, kStep);  // 0.375 s: the wait is over on this frame
    EXPECT_EQ(Playing(), "attack");
    EXPECT_EQ(s.CheckIndex, 1);
    EXPECT_NEAR(s.AniPlayCellList[1].waitTimeLeft(), 0.1f, 1e-6f) << "the next wait starts next frame";
    Tick(1, kStep);
    // The second cell does not wait for the first animation to end, and the last cell's frame
    // also switches the sequencer off.
    EXPECT_EQ(Playing(), "wave");
    EXPECT_FALSE(s.enabled());
    // Twenty frames are 2.5 s, far beyond the 0.5 s of "wave" played once.
    Tick(20, kStep);
    EXPECT_EQ(Playing(), "spin") << "back to the default after the play-once";
}

TEST_F(DragonAniPlayerTest, LoopingResetsEveryWaitOnTheFrameTheLastCellPlays) {
    // Frame 1 reaches 0.125 s and passes the 0.1 s wait. The 0.2 s wait then needs two frames:
    // 0.125 s is short of it, 0.25 s is past it.
    DragonAniPlayer& s = Sequencer({Cell(0.1f, "attack"), Cell(0.2f, "wave")});
    Tick(1, kStep);
    EXPECT_EQ(Playing(), "attack");
    Tick(1, kStep);
    EXPECT_EQ(s.CheckIndex, 1);
    Tick(1, kStep);
    EXPECT_EQ(Playing(), "wave");
    EXPECT_EQ(s.CheckIndex, 0) << "wrapped";
    EXPECT_NEAR(s.AniPlayCellList[0].waitTimeLeft(), 0.1f, 1e-6f);
    EXPECT_NEAR(s.AniPlayCellList[1].waitTimeLeft(), 0.2f, 1e-6f);
    EXPECT_TRUE(s.enabled());
    Tick(1, kStep);
    EXPECT_EQ(Playing(), "attack") << "the first cell's wait counted from the next frame";
}

TEST_F(DragonAniPlayerTest, ChanceIsDrawnOncePerFrameFromTheSharedGenerator) {
    // playRate 0 never plays and the sequencer stays on the cell for good.
    DragonAniPlayer& never = Sequencer({Cell(0, "attack", 0)});
    Tick(50, kStep);
    EXPECT_EQ(Playing(), "spin");
    EXPECT_EQ(never.CheckIndex, 0);
    // Removed at once, so this sequencer takes no more draws from the shared generator while the
    // second half counts them.
    Object::DestroyImmediate(&never);

    // A half chance: it plays on the first frame whose draw falls below 0.5.
    RandomHelper::SetSeed(5);
    // A private generator with the same seed repeats the shared sequence. `expected` counts its
    // draws up to and including the first one below 0.5, which must equal the number of frames if
    // one draw is taken per frame.
    RandomHelper::Generator replay(5);
    int expected = 1;
    while (replay.NextFloat() >= 0.5f) {
        ++expected;
    }
    // The 100 s wait of the second cell keeps "wave" from starting, so "attack" is still the last
    // animation when the loop ends.
    DragonAniPlayer& half = Sequencer({Cell(0, "attack", 0.5f), Cell(100, "wave")});
    int frames = 0;
    while (half.CheckIndex == 0 && frames < 100) {
        Tick(1, kStep);
        ++frames;
    }
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(Playing(), "attack");
}

TEST_F(DragonAniPlayerTest, CellsThatPlayNothingStillMoveTheSequenceOn) {
    // With zero waits each cell takes one frame: the empty name on the first, the unknown name on
    // the second, "attack" on the third.
    DragonAniPlayer& s = Sequencer({Cell(0, ""), Cell(0, "missing"), Cell(0, "attack")}, false);
    Tick(1, kStep);
    EXPECT_EQ(s.CheckIndex, 1);
    EXPECT_EQ(Playing(), "spin");
    Tick(2, kStep);
    EXPECT_EQ(Playing(), "attack");
    EXPECT_FALSE(s.enabled());
}

TEST_F(DragonAniPlayerTest, AnEmptyListSwitchesOffButTheDefaultStillStarts) {
    DragonAniPlayer& s = Sequencer({});
    Tick(1, kStep);
    EXPECT_FALSE(s.enabled());
    EXPECT_EQ(Playing(), "spin");
}

TEST_F(DragonAniPlayerTest, ReenabledItResumesWhereItStood) {
    DragonAniPlayer& s = Sequencer({Cell(0.3f, "attack"), Cell(0.2f, "wave")});
    // Two frames use 0.25 s of the 0.3 s wait, leaving 0.05 s. The ten disabled frames must not
    // reduce that.
    Tick(2, kStep);
    s.SetEnabled(false);
    Tick(10, kStep);
    EXPECT_EQ(Playing(), "spin");
    EXPECT_NEAR(s.AniPlayCellList[0].waitTimeLeft(), 0.05f, 1e-6f);
    s.SetEnabled(true);
    Tick(1, kStep);
    EXPECT_EQ(Playing(), "attack") << "the wait went on from 0.05 s; the start steps did not run again";
}

TEST_F(DragonAniPlayerTest, WithoutAPlayerItRemovesItselfAtStart) {
    GameObject& bare = GameObject::Create("bare");
    bare.SetActive(false);
    auto& s = bare.AddComponent<DragonAniPlayer>();
    s.AniPlayCellList = {Cell(0, "attack")};
    s.defaultAniName = "spin";
    bare.SetActive(true);
    Tick(1, kStep);
    EXPECT_EQ(bare.GetComponent<DragonAniPlayer>(), nullptr);
    // The fixture's own actor was never told to play, so its last animation name is still empty.
    EXPECT_EQ(Playing(), "");
}

}  // namespace
}  // namespace canopy::testing
