// The sequencer's index is an editor field and may hold anything: one before the list is taken as
// its end, like one past it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "animation/DragonAniPlayer.h"
#include "animation/DragonBoneAni.h"
#include "util/RandomHelper.h"

namespace canopy::testing {
namespace {

// Feeds the sequencer index values that do not name a cell and looks at what the next frame makes
// of them.
class IdleSequenceIndexTest : public AnimationTest {
protected:
    // Returns a running sequencer of two cells, so 0 and 1 are the valid indexes and 2 is the
    // first past the end.
    DragonAniPlayer& Sequencer(bool loop, int index) {
        RandomHelper::SetSeed(5);
        ArmatureComponent& display = Display();
        display.gameObject().AddComponent<DragonBoneAni>();
        GameObject& o = display.gameObject();
        // Inactive while the cells and flags are filled in, so the component is activated with its
        // list complete.
        o.SetActive(false);
        auto& s = o.AddComponent<DragonAniPlayer>();
        AniPlayeCell cell;
        cell.waitTime = 0.1f;
        cell.aniName = "attack";
        cell.playRate = 1;
        s.AniPlayCellList = {cell, cell};
        s.IsLoop = loop;
        s.defaultAniName = "spin";
        o.SetActive(true);
        // One 0.05 s frame gets it running within the first cell's 0.1 s wait; only then is the
        // index replaced.
        Tick(1, 0.05f);
        s.CheckIndex = index;
        return s;
    }
};

TEST_F(IdleSequenceIndexTest, AnIndexOutsideTheListEndsTheRound) {
    for (const int index : {-1, -7, 2, 9}) {
        SCOPED_TRACE(index);
        DragonAniPlayer& looping = Sequencer(true, index);
        Tick(1, 0.05f);
        EXPECT_EQ(looping.CheckIndex, 0) << "a loop starts again from the first cell";
        EXPECT_TRUE(looping.enabled());
        EXPECT_NEAR(looping.AniPlayCellList[0].waitTimeLeft(), 0.1f, 1e-6f);

        DragonAniPlayer& once = Sequencer(false, index);
        Tick(1, 0.05f);
        // Ending a single round switches the component off and leaves the index as it was.
        EXPECT_EQ(once.CheckIndex, index);
        EXPECT_FALSE(once.enabled()) << "a single round is over";
    }
}

}  // namespace
}  // namespace canopy::testing
