// The duel end to end: the real scene from the content templates, the real physics and arrows, the
// player's press, drag and release injected through the input path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "config/DataManager.h"
#include "game/duel/DuelFeel.h"
#include "game/duel/TextUIScript.h"
#include "game/flow/views/ViewManageScript.h"
#include "game/world/OneTreeSide.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace canopy::testing {
namespace {

Vector3 Midpoint(Vector3 a, Vector3 b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
}

bool Active(const Ref<GameObject>& o) {
    return o != nullptr && o->activeSelf();
}

// Floating texts showing exactly `shown`.
int CanvasTexts(const std::string& shown) {
    int n = 0;
    GameObject* layer = TextUIScript::Layer();
    for (const auto& child : layer->children()) {
        if (child->IsDestroyPending()) {
            continue;
        }
        if (const auto* t = child->GetComponentInChildren<Text>(true); t != nullptr && t->text() == shown) {
            ++n;
        }
    }
    return n;
}

// ----- a whole level ---------------------------------------------------------------------------

TEST_F(FlowTest, PerfectShotsClearLevelOneAndTheNextLevelIsBuiltBehindTheCover) {
    BuildScene();
    Enter();
    EXPECT_EQ(GameManageScript::Level, 1);
    EXPECT_EQ(Roots("Gesture"), 1) << "the hand invites the first aim";
    EXPECT_TRUE(Active(game_->BackBtnUI));
    EXPECT_FALSE(Active(game_->ScoreUI));

    // Two monsters (body 1, head 2), then the boss: body 3 + body 3 reaches its blood of 6.
    Hit("Body");
    EXPECT_EQ(game_->ShootMonsterNum, 1);
    EXPECT_EQ(Score(), 1);
    EXPECT_FALSE(Active(game_->BackBtnUI)) << "the first kill hides the back button";
    EXPECT_TRUE(Active(game_->ScoreUI));
    EXPECT_EQ(Roots("Gesture"), 0);
    ASSERT_TRUE(WaitCanShoot());

    Hit("Head");
    EXPECT_EQ(Score(), 3);
    EXPECT_TRUE(game_->IsBoss) << "the second kill completes the level's monsters";
    ASSERT_TRUE(WaitCanShoot());
    ASSERT_NE(target_->Target, nullptr);
    EXPECT_NE(target_->Target->name.find(TargetManageScript::kBossMark), std::string::npos)
        << "the boss arrives";
    const GameObject* boss = target_->Target.get();

    Hit("Body");
    EXPECT_EQ(game_->ShootBossBlood, 3);
    EXPECT_EQ(Score(), 6);
    ASSERT_TRUE(WaitCanShoot());
    EXPECT_EQ(target_->Target.get(), boss) << "the wounded boss jumps along rather than a new one";

    Hit("Body");
    EXPECT_EQ(game_->ShootBossBlood, 6);
    EXPECT_EQ(Score(), 9) << "the winning hit is still scored";
    EXPECT_EQ(CanvasTexts("+3"), 1) << "the winning hit floats its points";
    EXPECT_FALSE(game_->IsStartGame);
    EXPECT_FALSE(game_->IsCanShoot);
    EXPECT_EQ(GameManageScript::Level, 2);
    EXPECT_EQ(LocalData::instance().GetAchieveLevel(), 2);
    EXPECT_EQ(LocalData::instance().GetScore(), 9);
    EXPECT_EQ(LocalData::instance().GetMaxScore(), 9);

    // The level-won effect 1 s after the winning hit, the next level behind the cover 5 s after it,
    // and play 0.5 s later (each within a frame of its moment).
    const int effect = FramesUntil([this] { return game_->SuccessParticleRender != nullptr; });
    EXPECT_NEAR(effect, 60, 1);
    EXPECT_EQ(game_->BlackScreenRender, nullptr);
    const int cover = FramesUntil([this] { return game_->BlackScreenRender != nullptr; });
    EXPECT_NEAR(effect + cover, 300 - GameManageScript::kCoverFade * 60, 1)
        << "the cover fades in over the last moments of the wait";
    const int built = FramesUntil([this] { return bar_->_level == 2; });
    EXPECT_NEAR(effect + cover + built, 300, 1) << "the next level is built behind the cover after 5 s";
    EXPECT_EQ(game_->SuccessParticleRender, nullptr);
    EXPECT_EQ(bar_->_level, 2);
    EXPECT_EQ(game_->ShootMonsterNum, 0);
    EXPECT_FALSE(game_->IsBoss);
    EXPECT_EQ(GameManageScript::LastBranch, nullptr);
    EXPECT_TRUE(Active(game_->ScoreUI)) << "the run's score stays in sight across levels";
    EXPECT_EQ(Score(), 9);
    EXPECT_TRUE(Active(game_->BackBtnUI));
    EXPECT_FALSE(game_->IsCanShoot);
    EXPECT_NEAR(FramesUntil([this] { return game_->IsCanShoot; }), 30, 1);
    EXPECT_EQ(game_->BlackScreenRender, nullptr);
    EXPECT_TRUE(game_->IsStartGame);
    EXPECT_TRUE(game_->IsCanShoot);
    EXPECT_EQ(Roots("Gesture"), 1);

    // The next level plays: its first monster scores the new level's points.
    Hit("Body");
    EXPECT_EQ(Score(), 9 + 2);
}

// ----- misses ----------------------------------------------------------------------------------

// The floating "MISS" words: where each is drawn on the screen (the centre of its box, pixels).
std::vector<Vector2> MissWords() {
    std::vector<Vector2> at;
    for (const auto& child : TextUIScript::Layer()->children()) {
        const auto* t = child->GetComponent<Text>();
        if (child->IsDestroyPending() || t == nullptr || t->text() != TextUIScript::kMissText) {
            continue;
        }
        Vector3 c[4];
        t->rectTransform()->GetWorldCorners(c);
        at.push_back({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    }
    return at;
}

TEST_F(FlowTest, FirstShotMissOnlyBringsTheHandBack) {
    BuildScene();
    Enter();
    const GameObject* enemy = target_->Target.get();
    ShootMiss();
    EXPECT_TRUE(game_->IsShooting);
    EXPECT_EQ(Roots("Gesture"), 0) << "the press takes the hand away";
    EXPECT_TRUE(MissWords().empty());
    ASSERT_TRUE(WaitFor([this] { return !game_->IsShooting; }, 3.0f));
    // The miss is shown where the arrow left: at the bottom (it flew straight down), on the screen.
    const std::vector<Vector2> words = MissWords();
    ASSERT_EQ(words.size(), 1U) << "MISS shows";
    EXPECT_LT(words[0].y, static_cast<float>(Screen::height()) / 4);
    EXPECT_GT(words[0].y, 0.0f);
    EXPECT_GT(words[0].x, 0.0f);
    EXPECT_LT(words[0].x, static_cast<float>(Screen::width()));
    EXPECT_TRUE(game_->IsStartGame);
    EXPECT_TRUE(game_->IsCanShoot);
    EXPECT_EQ(Roots("Gesture"), 1);
    EXPECT_EQ(game_->ShootMonsterNum, 0);
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(Active(game_->BackBtnUI));
    Wait(2.0f);
    EXPECT_EQ(target_->Target.get(), enemy);
    EXPECT_EQ(Views(EventName::GameViewToSettleView), 0) << "no answer from the enemy";
    EXPECT_EQ(Roots("Arrow"), 0);
}

// Wherever a missed arrow leaves the screen, its "MISS" stays on the screen and, all through its
// rise, under the level bar and the score box (the pause button sits above the score).
TEST_F(FlowTest, AMissShowsOnTheScreenAndClearOfTheTopHud) {
    struct Case {
        const char* what;
        float elevation;  // radians above the horizontal, toward the enemy
    };
    const Case cases[] = {
        {"straight down", -LeadingManageScript::kMaxAim},
        {"aimed as high as the bow goes", LeadingManageScript::kMaxAim},
    };
    // The lowest edge of the top HUD's pieces, screen pixels.
    const auto bottomOf = [](const Ref<GameObject>& o) {
        Vector3 c[4];
        o->GetComponent<RectTransform>()->GetWorldCorners(c);
        return std::min(c[0].y, c[3].y);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildScene();
        Enter();
        const float hud = std::min(bottomOf(game_->ScoreUI), bottomOf(game_->TiaoUI));
        const Vector2 press{360, 400};
        Input::InjectPointerDown(press);
        Tick();
        Input::InjectPointerMove(DragEnd(press, c.elevation));
        Tick();
        Input::InjectPointerUp(DragEnd(press, c.elevation));
        Tick();
        ASSERT_TRUE(game_->IsShooting);
        ASSERT_TRUE(WaitFor([this] { return !game_->IsShooting; }, 5.0f));
        ASSERT_EQ(game_->ShootMonsterNum, 0) << "the arrow missed";
        ASSERT_EQ(MissWords().size(), 1U) << "MISS shows";
        float top = 0;
        float bottom = static_cast<float>(Screen::height());
        float left = static_cast<float>(Screen::width());
        float right = 0;
        for (int frame = 0; frame < 40; ++frame) {  // the word's whole rise
            for (const auto& child : TextUIScript::Layer()->children()) {
                const auto* t = child->GetComponent<Text>();
                if (child->IsDestroyPending() || t == nullptr || t->text() != TextUIScript::kMissText) {
                    continue;
                }
                Vector3 box[4];
                t->rectTransform()->GetWorldCorners(box);
                top = std::max(top, box[1].y);
                bottom = std::min(bottom, box[0].y);
                left = std::min(left, box[0].x);
                right = std::max(right, box[2].x);
            }
            Tick();
        }
        EXPECT_LT(top, hud) << "under the level bar and the score box";
        EXPECT_GE(bottom, 0.0f);
        EXPECT_GE(left, 0.0f);
        EXPECT_LE(right, static_cast<float>(Screen::width()));
        TearDown();
        SetUp();
    }
}

TEST_F(FlowTest, MissAfterAHitLosesTheRunAndTheEnemyShootsTheHeroDown) {
    BuildScene();
    Enter();
    Hit("Head");
    ASSERT_TRUE(WaitCanShoot());
    EXPECT_EQ(LocalData::instance().GetScore(), 2);
    EXPECT_EQ(LocalData::instance().GetShootHeadNum(), 0) << "the run is stored only at a level's end";

    ShootMiss();
    ASSERT_TRUE(WaitFor([this] { return !game_->IsShooting; }, 3.0f));
    EXPECT_EQ(MissWords().size(), 1U) << "the fatal miss shows too";
    // At once, before the enemy has shot back.
    EXPECT_EQ(LocalData::instance().GetScore(), 0);
    EXPECT_EQ(LocalData::instance().GetShootHeadNum(), 0);
    EXPECT_EQ(LocalData::instance().GetMaxScore(), 2) << "the best score stays";
    EXPECT_FALSE(game_->IsStartGame);
    EXPECT_FALSE(game_->IsCanShoot);
    EXPECT_EQ(Views(EventName::GameViewToSettleView), 0);

    // The enemy's arrow reaches the hero; 2 s after his death the settlement view is asked for.
    ASSERT_TRUE(WaitFor([this] { return game_->IsInvoking("GameOver"); }, 3.0f))
        << "the return shot never hit";
    EXPECT_EQ(AnimationOf(&hero_->gameObject()), "siwang") << "the hero dies";
    EXPECT_NEAR(FramesUntil([this] { return Views(EventName::GameViewToSettleView) > 0; }), 120, 1)
        << "the settlement view 2 s after the hero's death";
    EXPECT_EQ(Views(EventName::GameViewToSettleView), 1);
    // A press now does nothing: the duel is over.
    ShootMiss();
    EXPECT_FALSE(game_->IsShooting);
}

// A lost run keeps the pause button hidden to its end, however the pause keys were used: a pause
// opened while the fatal arrow flies and resumed, or P during the enemy's answer (which neither
// pauses nor stops the answer).
TEST_F(FlowTest, AfterAFatalMissThePauseKeysLeaveThePauseButtonHidden) {
    const auto pressP = [this] {
        Input::InjectKeyDown(KeyCode::P);
        Tick();
        Input::InjectKeyUp(KeyCode::P);
        Tick();
    };
    for (const bool inFlight : {true, false}) {
        SCOPED_TRACE(inFlight ? "paused while the arrow flies" : "P during the answer");
        BuildScene();
        Enter();
        Hit("Head");
        ASSERT_TRUE(WaitCanShoot());
        ASSERT_TRUE(Active(game_->PauseBtnUI)) << "the first kill shows the pause button";
        ShootMiss();
        if (inFlight) {
            ASSERT_TRUE(game_->IsShooting);
            pressP();
            ASSERT_EQ(Time::timeScale, 0.0f) << "paused";
            Tick(30);
            EXPECT_TRUE(game_->IsShooting) << "the arrow waits for the resume";
            pressP();
            ASSERT_GT(Time::timeScale, 0.0f) << "resumed";
        }
        ASSERT_TRUE(WaitFor([this] { return !game_->IsShooting; }, 3.0f));
        ASSERT_TRUE(game_->IsDuelLost);
        EXPECT_FALSE(Active(game_->PauseBtnUI)) << "the fatal miss hides it";
        for (int press = 0; press < 2; ++press) {
            SCOPED_TRACE(press);
            pressP();
            EXPECT_GT(Time::timeScale, 0.0f) << "no pause over a lost run";
            EXPECT_FALSE(Active(game_->PauseBtnUI));
        }
        ASSERT_TRUE(WaitFor([this] { return game_->IsInvoking("GameOver"); }, 3.0f))
            << "the answer still strikes";
        EXPECT_FALSE(Active(game_->PauseBtnUI));
        TearDown();
        SetUp();
    }
}

// ----- moving on ---------------------------------------------------------------------------------

// After a hit: 1 s, then the next enemy, the camera's zoom for the pair, the hero's 0.4 s jump
// ("tiao", then "daiji") and the world's 0.5 s scroll that brings the pair's midpoint to the origin;
// at its end both stand exactly on their stand points and shooting is allowed again. A wounded boss
// jumps along to his new branch over 0.4 s.
TEST_F(FlowTest, MovingOnKeepsItsMomentsAndEndsWithBothOnTheirStandPoints) {
    BuildScene();
    Enter();
    auto stand = [](const Ref<GameObject>& branch) {
        return branch->GetComponent<OneTreeSide>()->GetStandPos();
    };
    auto near = [](Vector3 a, Vector3 b) {
        return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
    };

    for (int hit = 1; hit <= 3; ++hit) {  // two monsters, then the boss's first wound
        SCOPED_TRACE(hit);
        const bool bossJumps = hit == 3;
        // The boss's arrival (hit 2) shakes the game view while the world scrolls; the scroll is made
        // in world coordinates, so it ends off the centre by what the shake still had to go back.
        const bool arrivalShake = hit == 2;
        const GameObject* enemyBefore = target_->Target.get();
        Hit("Body");
        const Ref<GameObject> next = GameManageScript::TargetBranch;
        camera_->SetOrthographicSize(3.0f);  // whatever it is, the move sets the pair's zoom
        // 1 s of game time: 60 frames, and the frames the hit held the world still.
        const int stop = DuelFeel::kBodyStopFrames + (bossJumps ? DuelFeel::kBossStopExtra : 0);
        EXPECT_NEAR(FramesUntil([&] { return GameManageScript::LeadingBranch == next; }), 60 + stop, 1)
            << "moves on 1 s after the hit";
        const Vector3 a = stand(GameManageScript::LeadingBranch);
        const Vector3 b = stand(GameManageScript::TargetBranch);
        const float width = GameManageScript::CountCameraWidth(std::fabs(a.x - b.x));
        EXPECT_FLOAT_EQ(camera_->orthographicSize(), width > 7.2f ? width / (2.0f * 720.0f / 1280.0f) : 6.4f);
        EXPECT_EQ(AnimationOf(&hero_->gameObject()), "tiao");
        EXPECT_FALSE(game_->IsCanShoot);
        if (bossJumps) {
            EXPECT_EQ(target_->Target.get(), enemyBefore) << "the same boss";
        }
        GameObject* enemy = target_->Target.get();
        ASSERT_NE(enemy, nullptr);
        const Vector3 enemyFrom = enemy->transform().position();

        Tick(20);  // 0.33 s into the move: all still under way
        const Vector3 midway =
            Midpoint(stand(GameManageScript::LeadingBranch), stand(GameManageScript::TargetBranch));
        // The whole scroll is the pair's midpoint as the move began (a short one when the enemy stood
        // near): two thirds of the way through its time the eased scroll still has a part to go.
        const Vector3 whole = Midpoint(a, b);
        EXPECT_GT(std::hypot(midway.x, midway.y), 0.05f * std::hypot(whole.x, whole.y))
            << "the scroll takes its 0.5 s";
        EXPECT_GT(std::hypot(hero_->transform().position().x - a.x, hero_->transform().position().y - a.y),
                  0.05f)
            << "the hero has left";
        EXPECT_EQ(AnimationOf(&hero_->gameObject()), "tiao") << "the jump lasts 0.4 s";
        if (bossJumps) {
            EXPECT_GT(std::hypot(enemy->transform().position().x - enemyFrom.x,
                                 enemy->transform().position().y - enemyFrom.y),
                      0.05f)
                << "the boss has left his branch";
        }
        Tick(7);  // 0.45 s: the jumps have landed, the scroll goes on
        EXPECT_FALSE(game_->IsCanShoot);
        EXPECT_EQ(AnimationOf(&hero_->gameObject()), "daiji");
        const Vector3 heroLanded = hero_->transform().position();
        const Vector3 enemyLanded = enemy->transform().position();
        if (bossJumps) {
            EXPECT_EQ(AnimationOf(enemy), "daiji") << "the boss lands";
        }
        // Knocked off their marks before the scroll ends: the end puts both back on them.
        hero_->transform().SetPosition(heroLanded + Vector3{0.5f, 0.2f, 0});
        enemy->transform().SetPosition(enemyLanded + Vector3{-0.4f, 0.3f, 0});

        EXPECT_NEAR(FramesUntil([this] { return game_->IsCanShoot; }), 3, 1) << "the scroll ends at 0.5 s";
        const Vector3 heroStand = stand(GameManageScript::LeadingBranch);
        const Vector3 enemyStand = stand(GameManageScript::TargetBranch);
        if (!arrivalShake) {
            const Vector3 mid = Midpoint(heroStand, enemyStand);
            EXPECT_NEAR(mid.x, 0.0f, 1e-3f) << "the pair is centred";
            EXPECT_NEAR(mid.y, 0.0f, 1e-3f);
            EXPECT_TRUE(near(heroLanded, heroStand)) << "the jump lands on the stand point";
        }
        EXPECT_TRUE(near(hero_->transform().position(), heroStand)) << "put back on his stand point";
        EXPECT_TRUE(near(enemy->transform().position(), enemyStand)) << "put back on the enemy's stand point";
    }
}

// Leaving for the main view between a hit and its move cancels the move: nothing goes on behind the
// main view, and coming back finds the duel as it was left.
TEST_F(FlowTest, ClosingTheGameViewCancelsTheMoveThatWasDue) {
    BuildScene();
    Enter();
    Hit("Body");
    const Ref<GameObject> leading = GameManageScript::LeadingBranch;
    Tick(30);
    EventCenter::Broadcast(EventName::GameViewToGameView);
    Wait(2.0f);
    EXPECT_EQ(GameManageScript::LeadingBranch, leading) << "the move was cancelled";
    EXPECT_EQ(GameManageScript::LastBranch, nullptr);
    EXPECT_FALSE(game_->IsCanShoot);
}

// A level given up while the world scrolls (quit from the pause builds a new duel behind the main
// view): the end of that scroll must not open the new duel to presses on the main view.
TEST_F(FlowTest, GivingUpDuringTheScrollLeavesTheNewDuelClosed) {
    BuildScene();
    Enter();
    Hit("Body");
    const Ref<GameObject> next = GameManageScript::TargetBranch;
    ASSERT_TRUE(WaitFor([&] { return GameManageScript::LeadingBranch == next; }, 2.0f)) << "moved on";
    Tick(5);  // the scroll is under way
    ASSERT_FALSE(game_->IsCanShoot);
    game_->InitGame();
    Wait(1.0f);
    EXPECT_EQ(game_->phase(), DuelPhase::Closed);
    EXPECT_FALSE(game_->IsCanShoot) << "the old scroll's end opened the new duel";
    EXPECT_FALSE(game_->IsStartGame);
    // A press on the main view's free space draws nothing.
    Input::InjectPointerDown({360, 300});
    Tick(2);
    EXPECT_FALSE(game_->IsMouseDown);
    Input::InjectPointerUp({360, 300});
    Tick();
}

// ----- scoring and runs of head shots ----------------------------------------------------------

TEST_F(FlowTest, LevelFourFirstHeadShotScoresEight) {
    PlayerPrefs::SetInt("AchieveLevel", 4);
    BuildScene();
    Enter();
    EXPECT_EQ(GameManageScript::Level, 4);
    Hit("Head");
    EXPECT_EQ(Score(), 8);
    EXPECT_EQ(CanvasTexts("+8"), 1);
    EXPECT_EQ(LocalData::instance().GetScore(), 8);
    EXPECT_FALSE(Active(game_->BackBtnUI));
    EXPECT_TRUE(Active(game_->ScoreUI));
}

// The points of a hit pop up where the arrow struck, not in a corner; they and the head-shot badge
// float over the HUD and under the pause and game-over cards, whose dimming covers them (every
// graphic of the canvas is drawn in order: first drawn, first covered).
TEST_F(FlowTest, AHitsPointsPopWhereItStruckUnderThePauseAndGameOverDimming) {
    BuildScene();
    Enter();
    const Vector2 head = ScreenOf(ZoneOf("Head"));
    Hit("Head");
    GameObject* layer = TextUIScript::Layer();
    ASSERT_NE(layer, nullptr);
    const Text* points = nullptr;
    for (const auto& child : layer->children()) {
        if (const auto* t = child->GetComponent<Text>(); t != nullptr && t->text() == "+2") {
            points = t;
        }
    }
    ASSERT_NE(points, nullptr) << "the points float";
    Vector3 corners[4];
    points->rectTransform()->GetWorldCorners(corners);
    const float x = (corners[0].x + corners[2].x) / 2;
    const float y = (corners[0].y + corners[2].y) / 2;
    EXPECT_NEAR(x, head.x, 40.0f) << "above the head it struck";
    EXPECT_GT(y, head.y);
    EXPECT_LT(y, head.y + 160.0f);
    const GameObject* badge = hero_->HintUIRender.get();
    ASSERT_NE(badge, nullptr) << "the head shot's badge";

    const auto* views = GameObject::Find("ViewManage")->GetComponent<ViewManageScript>();
    GameObject* pause = views->PauseView.get();
    GameObject* settle = views->SettleView.get();
    ASSERT_TRUE(pause != nullptr && settle != nullptr);
    pause->SetActive(true);
    settle->SetActive(true);
    std::map<const GameObject*, int> drawn;
    int order = 0;
    engine().GetSystem<UISystem>().ForEachGraphic(
        [&](Graphic& g) { drawn.emplace(&g.gameObject(), order++); });
    pause->SetActive(false);
    settle->SetActive(false);
    const auto at = [&](const GameObject* o) {
        const auto it = drawn.find(o);
        return it == drawn.end() ? -1 : it->second;
    };
    const GameObject* badgeText = badge->GetComponentInChildren<Text>(true) != nullptr
                                      ? &badge->GetComponentInChildren<Text>(true)->gameObject()
                                      : nullptr;
    for (const GameObject* view : {pause, settle}) {
        SCOPED_TRACE(view->name);
        const Transform* shade = view->transform().Find("Shade");
        ASSERT_NE(shade, nullptr);
        const int dim = at(&shade->gameObject());
        ASSERT_GE(dim, 0) << "the dimming is drawn";
        EXPECT_GE(at(&points->gameObject()), 0);
        EXPECT_LT(at(&points->gameObject()), dim) << "the points under the dimming";
        EXPECT_GE(at(badgeText), 0);
        EXPECT_LT(at(badgeText), dim) << "the badge under the dimming";
        EXPECT_GE(at(game_->ScoreUI.get()), 0);
        EXPECT_LT(at(game_->ScoreUI.get()), at(&points->gameObject())) << "over the HUD";
    }
}

// Head shots in a row from a stored run: the reaction follows the new run (4 and more share the
// strongest) while the badge always reads the head shot's double points, a body hit breaks the run,
// and a won level stores it for the next.
struct RunCase {
    int storedRun;
    std::vector<const char*> zones;  // level 1: two monsters, then the boss
    std::vector<int> grades;         // the enemy's grade after each hit
    int storedAfterWin;
};
class HeadShotRunTest : public FlowTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(HeadShotRunTest, ReactionsFollowTheRunAndAWinCarriesIt) {
    const RunCase& c = GetParam();
    PlayerPrefs::SetInt("ShootHeadNum", c.storedRun);
    BuildScene();
    Enter();
    EXPECT_EQ(game_->ShootHeadNum, c.storedRun);
    for (std::size_t i = 0; i < c.zones.size(); ++i) {
        SCOPED_TRACE(i);
        const int before = Score();
        Hit(c.zones[i]);
        EXPECT_EQ(target_->_headnum, c.grades[i]);
        if (std::string(c.zones[i]) == "Head") {
            // Whatever the run, the badge reads what the score made of the hit: double points.
            const GameObject* badge = hero_->HintUIRender.get();
            ASSERT_NE(badge, nullptr);
            const int gained = Score() - before;
            EXPECT_TRUE(gained == 2 || gained == 6) << "a head shot on a monster or on the boss";
            EXPECT_EQ(badge->transform().Find("Text")->gameObject().GetComponent<Text>()->text(), "x2");
        }
        if (i + 1 < c.zones.size()) {
            ASSERT_TRUE(WaitCanShoot());
        }
    }
    ASSERT_EQ(GameManageScript::Level, 2) << "the hits win the level";
    EXPECT_EQ(LocalData::instance().GetShootHeadNum(), c.storedAfterWin);
    Wait(5.6f);
    ASSERT_TRUE(game_->IsCanShoot);
    EXPECT_EQ(game_->ShootHeadNum, c.storedAfterWin) << "the run carries into the next level";
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadShotRunTest,
                         ::testing::Values(
                             // Three heads: the boss's head shot (6) wins at once.
                             RunCase{0, {"Head", "Head", "Head"}, {1, 2, 3}, 3},
                             // A stored run of 3: the fourth and fifth reactions are both the strongest.
                             RunCase{3, {"Head", "Head", "Head"}, {4, 4, 4}, 6},
                             // A body hit breaks the run; the boss needs two body hits or one head.
                             RunCase{2, {"Head", "Body", "Body", "Head"}, {3, 0, 0, 1}, 1}));

// ----- input -----------------------------------------------------------------------------------

TEST_F(FlowTest, PressesInTheTopBandTapsAndShortDragsNeverShoot) {
    BuildScene();
    Enter();
    const float topY = 5.5f;  // world height of the top band's edge
    struct Case {
        const char* what;
        Vector2 press;
        Vector2 move;
        bool aims;
    };
    const Vector2 low{360, 400};
    const Vector2 band = ScreenOf({0, topY + 0.05f, 0});
    const Case cases[] = {
        {"press in the top band", band, {band.x - 200, band.y - 200}, false},
        {"tap", low, low, true},
        {"drag of exactly 20 px", low, {low.x + 12, low.y - 16}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::InjectPointerDown(c.press);
        Tick();
        EXPECT_EQ(game_->IsMouseDown, c.aims);
        Input::InjectPointerMove(c.move);
        Tick();
        Input::InjectPointerUp(c.move);
        Tick();
        EXPECT_FALSE(game_->IsShooting);
        EXPECT_FALSE(game_->IsMouseDown);
        EXPECT_TRUE(game_->IsCanShoot);
        EXPECT_EQ(Roots("Arrow"), 0);
        EXPECT_FALSE(hero_->IsCanShoot) << "the hero is not left aiming";
    }

    // What counts is where the finger is let go: a long pull slid back to within 20 px of the
    // press shoots nothing (the preview has faded out by then), one let go 21 px away shoots.
    struct Release {
        const char* what;
        Vector2 at;
        bool shoots;
    };
    const Release releases[] = {
        {"back on the press point", low, false},
        {"back to 20 px away", {low.x + 12, low.y - 16}, false},
        {"21 px away", {low.x, low.y - 21}, true},
    };
    for (const Release& r : releases) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(game_->IsCanShoot);
        Input::InjectPointerDown(low);
        Tick();
        Input::InjectPointerMove({low.x - 90, low.y - 120});  // a 150 px pull: the preview shows
        Tick();
        ASSERT_TRUE(game_->IsMouseDrag);
        Input::InjectPointerMove(r.at);
        Tick();
        Input::InjectPointerUp(r.at);
        Tick();
        EXPECT_EQ(game_->IsShooting, r.shoots);
        EXPECT_EQ(Roots("Arrow"), r.shoots ? 1 : 0);
        EXPECT_FALSE(game_->IsMouseDown);
        EXPECT_FALSE(hero_->IsCanShoot) << "the hero is not left aiming";
        EXPECT_EQ(game_->IsCanShoot, !r.shoots);
    }
}

// A draw let go lowers the bow: the hero's chest, turned to the aim, turns back within a moment,
// whether the pull slid back to the press or a pause dropped it.
TEST_F(FlowTest, ADrawLetGoLowersTheBowWithinAMoment) {
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "a pause" : "slid back");
        BuildScene();
        Enter();
        const Vector3 idle = ArrowBone();
        const Vector2 low{360, 400};
        Input::InjectPointerDown(low);
        Tick();
        Input::InjectPointerMove({low.x - 90, low.y - 160});
        Tick(10);
        const Vector3 drawn = ArrowBone();
        ASSERT_GT(std::hypot(drawn.x - idle.x, drawn.y - idle.y), 0.15f) << "the draw raised the bow";
        if (pause) {
            GameObject::Find("ViewManage")->GetComponent<ViewManageScript>()->Pause();
            GameObject::Find("ViewManage")->GetComponent<ViewManageScript>()->Resume();
        } else {
            Input::InjectPointerMove({low.x + 5, low.y + 5});
            Tick();
        }
        Input::InjectPointerUp({low.x + 5, low.y + 5});
        Tick(18);  // 0.3 s
        const Vector3 after = ArrowBone();
        EXPECT_LT(std::hypot(after.x - idle.x, after.y - idle.y), 0.05f)
            << "the bow is back at rest: " << after.x << ", " << after.y << " against " << idle.x << ", "
            << idle.y;
        EXPECT_FALSE(game_->IsShooting);
        TearDown();
        SetUp();
    }
}

TEST_F(FlowTest, APullSlidBackAfterTheFirstHitDoesNotLoseTheRun) {
    BuildScene();
    Enter();
    Hit("Body");
    ASSERT_TRUE(WaitCanShoot());
    const Vector2 low{360, 400};
    Input::InjectPointerDown(low);
    Tick();
    Input::InjectPointerMove({low.x - 90, low.y - 120});
    Tick();
    Input::InjectPointerMove({low.x + 5, low.y + 5});
    Tick();
    Input::InjectPointerUp({low.x + 5, low.y + 5});
    Tick();
    Wait(3.0f);
    EXPECT_FALSE(game_->IsDuelLost);
    EXPECT_EQ(Views(EventName::GameViewToSettleView), 0);
    EXPECT_TRUE(game_->IsCanShoot);
    EXPECT_EQ(LocalData::instance().GetScore(), 1) << "the run goes on";
}

TEST_F(FlowTest, BackButtonIsIgnoredWhileAimingAndBackBeforeAKillResumesTheSameEnemy) {
    BuildScene();
    Enter();
    const GameObject* enemy = target_->Target.get();
    const float playSize = camera_->orthographicSize();

    Input::InjectPointerDown({360, 400});
    Tick();
    ASSERT_TRUE(game_->IsMouseDown);
    game_->OnClickBackBtn();
    EXPECT_EQ(Views(EventName::GameViewToGameView), 0);
    Input::InjectPointerUp({360, 400});
    Tick();
    game_->OnClickBackBtn();
    EXPECT_EQ(Views(EventName::GameViewToGameView), 1);

    // The view switcher has answered: the duel is frozen behind the main view.
    Tick();
    EXPECT_FALSE(game_->IsCanShoot);
    EXPECT_FLOAT_EQ(camera_->orthographicSize(), playSize - 2);
    EXPECT_GT(game_->transform().position().x, 0.0f) << "the close view slides toward the hero";
    EXPECT_LT(std::fabs(hero_->transform().position().x), std::fabs(enemy->transform().position().x))
        << "the hero nearer the middle than the enemy";
    EXPECT_FALSE(Active(game_->BackBtnUI));
    EXPECT_FALSE(Active(game_->TiaoUI));
    EXPECT_EQ(Roots("Gesture"), 0);
    Enter();
    EXPECT_EQ(target_->Target.get(), enemy);
    EXPECT_FLOAT_EQ(camera_->orthographicSize(), playSize);
    Hit("Body");
    EXPECT_EQ(Score(), 1);
}

// The back button shows until the level's first kill, so the first arrow is still in flight when it
// can be pressed: it must wait for the arrow, which is judged in play as usual.
TEST_F(FlowTest, BackButtonDoesNothingWhileTheFirstArrowFlies) {
    BuildScene();
    Enter();
    ShootAt(ZoneOf("Body") - Vector3{0, 0.17f, 0});
    ASSERT_TRUE(game_->IsShooting);
    game_->OnClickBackBtn();
    Tick();
    EXPECT_EQ(Views(EventName::GameViewToGameView), 0);
    EXPECT_FALSE(main_->gameObject().activeSelf()) << "the main view stays closed";
    ASSERT_TRUE(WaitFor([this] { return !game_->IsShooting; }, 3.0f));
    EXPECT_EQ(game_->ShootMonsterNum, 1);
    ASSERT_TRUE(WaitCanShoot()) << "the duel moves on to the next enemy";
    EXPECT_TRUE(target_->HasTarget());
}

// However the game view gets closed with an arrow in the air, that arrow is judged no more: no kill,
// no score, no move, and the same enemy waits when the player comes back.
TEST_F(FlowTest, AnArrowInFlightWhenTheGameViewClosesIsNotJudged) {
    BuildScene();
    Enter();
    const GameObject* enemy = target_->Target.get();
    ShootAt(ZoneOf("Body") - Vector3{0, 0.17f, 0});
    ASSERT_TRUE(game_->IsShooting);
    EventCenter::Broadcast(EventName::GameViewToGameView);  // the view switcher closes the game view
    Wait(3.0f);
    EXPECT_EQ(Roots("Arrow"), 0) << "the arrow has landed";
    EXPECT_EQ(game_->ShootMonsterNum, 0);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(LocalData::instance().GetScore(), 0);
    EXPECT_EQ(CanvasTexts("+1"), 0) << "no points float over the main view";
    EXPECT_EQ(GameManageScript::LastBranch, nullptr) << "the world did not move on";
    EXPECT_EQ(target_->Target.get(), enemy);

    Enter();
    EXPECT_EQ(target_->Target.get(), enemy);
    Hit("Body");
    EXPECT_EQ(Score(), 1);
    ASSERT_TRUE(WaitCanShoot());
    EXPECT_TRUE(target_->HasTarget());
}

TEST_F(FlowTest, LeavingDuringTheEntryRestoresTheCloseViewAndTheNextEntryReachesThePlayZoom) {
    BuildScene();
    const float closeSize = camera_->orthographicSize();
    const float shifted = game_->transform().position().x;
    ASSERT_GT(shifted, 0.0f) << "the main view slides toward the hero";
    // Broken off early and late, again and again: nothing stacks.
    for (float after : {0.1f, 0.5f, 0.1f, 0.9f, 0.05f}) {
        SCOPED_TRACE(after);
        main_->OnClickGameBtn();
        Wait(after);
        game_->OnClickBackBtn();
        EXPECT_FLOAT_EQ(camera_->orthographicSize(), closeSize);
        EXPECT_FLOAT_EQ(game_->transform().position().x, shifted);
        Wait(1.0f);
        EXPECT_FLOAT_EQ(camera_->orthographicSize(), closeSize) << "the stopped zoom stays stopped";
        EXPECT_FALSE(game_->IsStartGame);
    }
    main_->OnClickGameBtn();
    Wait(1.1f);
    EXPECT_FLOAT_EQ(camera_->orthographicSize(), closeSize + 2);
    EXPECT_FLOAT_EQ(game_->transform().position().x, 0.0f);
    EXPECT_TRUE(game_->IsCanShoot);
}

// ----- the forest finds no direction -----------------------------------------------------------

// The hero's next branch lined up with the one he leaves (level with it, or straight above it):
// the forest alone places no target there; the controller must still give the duel an enemy.
class NoDirectionTest : public FlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NoDirectionTest, TheDuelStillGetsAnEnemyAndGoesOn) {
    const bool level = GetParam();
    BuildScene();
    Enter();
    Hit("Body");
    // Line the enemy's branch (the hero's next) up with the hero's present branch (his previous).
    GameObject* next = GameManageScript::TargetBranch.get();
    const Vector3 here = GameManageScript::LeadingBranch->transform().position();
    Vector3 p = next->transform().position();
    (level ? p.y : p.x) = level ? here.y : here.x;
    next->transform().SetPosition(p);

    ASSERT_TRUE(WaitCanShoot());
    const Vector3 last = GameManageScript::LastBranch->transform().position();
    const Vector3 now = GameManageScript::LeadingBranch->transform().position();
    ASSERT_TRUE(level ? last.y == now.y : last.x == now.x) << "the case was not forced";
    ASSERT_NE(GameManageScript::TargetBranch, nullptr);
    EXPECT_NE(GameManageScript::TargetBranch, GameManageScript::LeadingBranch);
    EXPECT_EQ(Roots("LastBranchStandIn"), 0);
    ASSERT_NE(target_->Target, nullptr);
    const Vector3 stand = GameManageScript::TargetBranch->GetComponent<OneTreeSide>()->GetStandPos();
    EXPECT_NEAR(target_->Target->transform().position().x, stand.x, 1e-3f) << "the enemy stands on it";
    Hit("Body");
    EXPECT_EQ(Score(), 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, NoDirectionTest, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Level" : "StraightAbove"; });

// ----- the background ----------------------------------------------------------------------------

// The background scrolls with the world and wraps its tiles before a move would leave the view bare.
// The hero's next branch is put far up and to the right so that this one move is long enough to wrap
// tiles both ways.
TEST_F(FlowTest, TheBackgroundScrollsWithTheWorldAndWrapsItsTiles) {
    BuildScene();
    Enter();
    Transform& group = game_->MoveGroup->transform();
    Transform& bg = game_->BG->transform();
    ASSERT_EQ(bg.childCount(), 25u);
    Hit("Body");
    GameObject* next = GameManageScript::TargetBranch.get();
    next->transform().SetPosition(next->transform().position() + Vector3{12, 15, 0});
    const Vector3 group0 = group.position();
    const Vector3 bg0 = bg.position();
    ASSERT_TRUE(WaitCanShoot());

    const Vector3 moved = group.position() - group0;
    ASSERT_LT(moved.x, -10.0f) << "the case was not forced";
    ASSERT_LT(moved.y, -13.0f) << "the case was not forced";
    const Vector3 bgMoved = bg.position() - bg0;
    EXPECT_NEAR(bgMoved.x, moved.x, 1e-3f) << "the background scrolls with the world";
    EXPECT_NEAR(bgMoved.y, moved.y, 1e-3f);

    // Tiles moved off the grid InitBg laid (columns 14.4 - 7.2 j, rows 25.6 - 12.8 i) were wrapped,
    // and the tiles still make five whole columns and five whole rows side by side.
    auto onGrid = [](float v, float first, float step) {
        for (int k = 0; k < BGManageScript::kGrid; ++k) {
            if (std::fabs(v - (first - step * static_cast<float>(k))) < 1e-3f) {
                return true;
            }
        }
        return false;
    };
    int wrappedX = 0;
    int wrappedY = 0;
    std::vector<float> columns;
    std::vector<float> rows;
    for (std::size_t i = 0; i < bg.childCount(); ++i) {
        const Vector3 local = bg.GetChild(i).localPosition();
        wrappedX += onGrid(local.x, 14.4f, 7.2f) ? 0 : 1;
        wrappedY += onGrid(local.y, 25.6f, 12.8f) ? 0 : 1;
        columns.push_back(std::round(local.x * 100) / 100);
        rows.push_back(std::round(local.y * 100) / 100);
    }
    EXPECT_GE(wrappedX, 5) << "a column went round";
    EXPECT_GE(wrappedY, 5) << "a row went round";
    for (auto* lines : {&columns, &rows}) {
        std::sort(lines->begin(), lines->end());
        lines->erase(std::unique(lines->begin(), lines->end()), lines->end());
        ASSERT_EQ(lines->size(), 5u);
        const float step = lines == &columns ? BGManageScript::kTileWidth : BGManageScript::kTileHeight;
        for (std::size_t k = 1; k < lines->size(); ++k) {
            EXPECT_NEAR((*lines)[k] - (*lines)[k - 1], step, 0.02f);
        }
    }

    // The whole view is still covered by tiles.
    const float halfHeight = camera_->orthographicSize();
    const float halfWidth =
        halfHeight * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    for (const Vector2 p : {Vector2{0, 0}, Vector2{-halfWidth, -halfHeight}, Vector2{halfWidth, -halfHeight},
                            Vector2{-halfWidth, halfHeight}, Vector2{halfWidth, halfHeight}}) {
        bool covered = false;
        for (std::size_t i = 0; i < bg.childCount(); ++i) {
            const Vector3 t = bg.GetChild(i).position();
            covered = covered || (std::fabs(p.x - t.x) <= BGManageScript::kTileWidth / 2 &&
                                  std::fabs(p.y - t.y) <= BGManageScript::kTileHeight / 2);
        }
        EXPECT_TRUE(covered) << p.x << ", " << p.y;
    }
}

// ----- camera ----------------------------------------------------------------------------------

TEST_F(FlowTest, CameraZoomShowsTheWantedWidth) {
    GameObject& o = GameObject::Create("Main Camera");
    Camera& cam = o.AddComponent<Camera>();
    CameraController& zoom = o.AddComponent<CameraController>();
    Screen::SetSize(1080, 1920);
    zoom.ChangeSize(9);
    EXPECT_FLOAT_EQ(cam.orthographicSize(), 8);
    zoom.MagnifySize(9);
    EXPECT_FLOAT_EQ(cam.orthographicSize(), 6);
    Screen::SetSize(1080, 2400);
    zoom.RecoverSize();
    EXPECT_FLOAT_EQ(cam.orthographicSize(), 6.4f);
    zoom.ChangeSize(9);
    EXPECT_FLOAT_EQ(cam.orthographicSize(), 10) << "a taller phone sees the same width";
    Screen::SetSize(720, 1280);
    EXPECT_FLOAT_EQ(GameManageScript::CountCameraWidth(3), 7.2f);
    EXPECT_FLOAT_EQ(GameManageScript::CountCameraWidth(8), 9.7f);
    EXPECT_FLOAT_EQ(GameManageScript::CountCameraWidth(6.5f), 8.2f);
}

}  // namespace
}  // namespace canopy::testing

namespace canopy::testing {
namespace {

// A copy of the controller takes every field the scene set and nothing of the duel under way: it
// starts closed, with no kept objects and no listeners.
TEST_F(FlowTest, ACopyOfTheControllerTakesItsSceneFieldsAndNothingOfTheDuel) {
    BuildScene();
    game_->LevelTable = &DataManager::instance();
    game_->Signals.ShotJudged.Add(Callback<const ShotJudgement&>::FromLambda([](const ShotJudgement&) {}));
    Enter();
    Hit("Body");
    ASSERT_EQ(game_->phase(), DuelPhase::MovingOn);

    GameObject& bare = GameObject::Create("ControllerOriginal");
    bare.SetActive(false);
    GameManageScript& original = bare.AddComponent<GameManageScript>(*game_);
    GameObject& copyObject = Object::Instantiate(bare);
    const GameManageScript& copy = *copyObject.GetComponent<GameManageScript>();
    EXPECT_TRUE(static_cast<const GameManageFields&>(copy) == static_cast<const GameManageFields&>(*game_));
    EXPECT_TRUE(static_cast<const GameManageFields&>(original) ==
                static_cast<const GameManageFields&>(*game_));
    EXPECT_EQ(copy.MainCamera, game_->MainCamera);
    EXPECT_NE(copy.TipUI, nullptr);
    EXPECT_EQ(copy.LevelTable, &DataManager::instance());
    EXPECT_EQ(copy.phase(), DuelPhase::Closed);
    EXPECT_FALSE(copy.IsStartGame);
    EXPECT_EQ(copy.ShootMonsterNum, 0);
    EXPECT_FALSE(copy.DuelOpen());
    EXPECT_TRUE(copy.Signals.ShotJudged.empty());
    EXPECT_EQ(copy.GestureRender, nullptr);
}

}  // namespace
}  // namespace canopy::testing
