// The three views through the real scene: start-up, the four transitions as a player meets them,
// and what each view reads from the stored progress.
#include <gtest/gtest.h>

#include "game/duel/TargetManageScript.h"
#include "game/flow/LocalData.h"
#include "game/flow/views/MainManageScript.h"
#include "game/flow/views/SettleViewScript.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "testing/GameSceneFixture.h"
#include "testing/SyncCountingVfs.h"

namespace canopy::testing {

namespace {

// Gives a marker text instead of dereferencing null, so a missing child or Text component shows up
// as a failed comparison and not as a crash.
std::string TextOf(const Ref<GameObject>& view, const char* child) {
    Transform* t = view->transform().Find(child);
    if (t == nullptr || t->gameObject().GetComponent<Text>() == nullptr) {
        return "<missing>";
    }
    return t->gameObject().GetComponent<Text>()->text();
}

// At 60 frames a second this is 1.25 s, so the duel has become playable by the time the checks
// run.
constexpr int kEntryFrames = 75;  // the 1 s glide into the duel, and a little

using ViewFlowTest = GameSceneTest;

TEST_F(ViewFlowTest, FirstRunShowsLevelOneAndBestZeroWithTheDuelBuiltBehind) {
    EXPECT_TRUE(scene_.mainView->activeSelf());
    EXPECT_FALSE(scene_.settleView->activeSelf());
    EXPECT_EQ(TextOf(scene_.mainView, MainManageScript::kLevelChild), "1");
    EXPECT_EQ(TextOf(scene_.mainView, MainManageScript::kBestChild), "0");
    EXPECT_EQ(haptics_->initCount(), 1);
    // The first duel waits behind the main view, not yet playable.
    auto* target = game().Target->GetComponent<TargetManageScript>();
    EXPECT_TRUE(target->HasTarget());
    EXPECT_FALSE(game().IsStartGame);
    // Each transition needs exactly one listener: with none the broadcast would do nothing, with
    // two the views would switch twice.
    for (EventName e : {EventName::MainViewToGameView, EventName::GameViewToGameView,
                        EventName::GameViewToSettleView, EventName::SettleViewToMainView}) {
        EXPECT_EQ(EventCenter::ListenerCount(e), 1u) << static_cast<int>(e);
    }
}

// Leaving the game's window puts what the game stored onto the disk at once: a duel in progress
// would otherwise wait for its end.
TEST_F(ViewFlowTest, ALostFocusPutsTheStoredProgressOnTheDisk) {
    const std::string path = PlayerPrefs::CurrentPath();
    ASSERT_FALSE(path.empty());
    {
        SyncCountingVfs vfs;
        PlayerPrefs::Open(path);
        Tap(*scene_.playButton);
        Tick(kEntryFrames);
        LocalData::instance().SetScore(5);
        const int before = vfs.logSyncs();
        Tick();
        EXPECT_EQ(vfs.logSyncs(), before) << "a plain frame synced the disk";
        Input::InjectFocusLost();
        Tick();
        EXPECT_EQ(vfs.logSyncs(), before + 1);
        PlayerPrefs::OpenThrowaway();  // no connection may outlive the counting file system
    }
    PlayerPrefs::Open(path);
    EXPECT_EQ(LocalData::instance().GetScore(), 5);
}

TEST_F(ViewFlowTest, BackBeforeTheFirstKillReturnsToTheMainViewAndPlayResumesTheSameEnemy) {
    Tap(*scene_.playButton);
    EXPECT_FALSE(scene_.mainView->activeSelf());
    Tick(kEntryFrames);
    ASSERT_TRUE(game().IsStartGame);
    ASSERT_TRUE(game().IsCanShoot);
    auto* target = game().Target->GetComponent<TargetManageScript>();
    // Holds on to the enemy itself, because HasTarget alone could not tell the same enemy from a
    // newly built one.
    const Ref<GameObject> enemy = target->Target;
    ASSERT_NE(enemy, nullptr);

    LocalData::instance().SetMaxScore(7);  // the main view reads the store afresh when it comes back
    ASSERT_TRUE(scene_.backButton->activeSelf());
    Tap(*scene_.backButton);
    EXPECT_TRUE(scene_.mainView->activeSelf());
    EXPECT_EQ(TextOf(scene_.mainView, MainManageScript::kBestChild), "7");
    EXPECT_FALSE(game().IsStartGame);
    EXPECT_FALSE(game().IsCanShoot);

    // Lets frames pass under the main view, so that anything destroyed at the end of a frame is
    // gone before play resumes.
    Tick(30);
    Tap(*scene_.playButton);
    Tick(kEntryFrames);
    EXPECT_TRUE(game().IsStartGame);
    EXPECT_TRUE(game().IsCanShoot);
    EXPECT_EQ(target->Target, enemy) << "the same enemy stands there";
    // No kill was counted on the way, which keeps this the case of going back before the first
    // kill.
    EXPECT_EQ(game().ShootMonsterNum, 0);
}

TEST_F(ViewFlowTest, SettlementShowsTheStoredProgressAndLeadsToANewDuelAtTheStoredLevel) {
    LocalData& data = LocalData::instance();
    // Stored after the scene has started, so the waiting duel was built before level 3 was known.
    // Only the views and duel set up later can pick these values up.
    data.SetAchieveLevel(3);
    data.SetMaxScore(42);
    data.SetScore(0);  // as after a lost duel
    Tap(*scene_.playButton);
    Tick(kEntryFrames);

    // Sent directly, so the test reaches the settlement without having to play and lose a duel.
    EventCenter::Broadcast(EventName::GameViewToSettleView);
    ASSERT_TRUE(scene_.settleView->activeSelf());
    EXPECT_EQ(TextOf(scene_.settleView, SettleViewScript::kLevelChild), "3");
    EXPECT_EQ(TextOf(scene_.settleView, SettleViewScript::kBestChild), "42");
    EXPECT_FALSE(scene_.mainView->activeSelf()) << "the settlement view lies over the game view alone";

    Tick(20);
    Tap(*scene_.mainButton);
    EXPECT_FALSE(scene_.settleView->activeSelf());
    EXPECT_TRUE(scene_.mainView->activeSelf());
    EXPECT_EQ(TextOf(scene_.mainView, MainManageScript::kLevelChild), "3");
    EXPECT_EQ(TextOf(scene_.mainView, MainManageScript::kBestChild), "42");
    EXPECT_EQ(GameManageScript::Level, 3) << "the new duel is built at the stored level";
    // The new duel is built but waits behind the main view, as at start-up, until play is tapped.
    EXPECT_FALSE(game().IsStartGame);
}

TEST_F(ViewFlowTest, ProgressStoredByAnEarlierRunShowsOnTheNextStart) {
    LocalData::instance().SetAchieveLevel(5);
    LocalData::instance().SetMaxScore(120);
    // The fixture's first scene is already up when 5 and 120 are stored, so they can show only if
    // this second start reads them from the store.
    Start(2);
    EXPECT_EQ(TextOf(scene_.mainView, MainManageScript::kLevelChild), "5");
    EXPECT_EQ(TextOf(scene_.mainView, MainManageScript::kBestChild), "120");
    EXPECT_EQ(GameManageScript::Level, 5);
}

}  // namespace
}  // namespace canopy::testing
