// What a player meets around the duel, through the real game scene and the real input path: the
// entry broken off again and again, a draw cut short by a resize or a lost focus, the pause, the
// game-over card with its retry, the tips of the first duels, and stored progress that is out of
// range or cannot be saved.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/bot/AutoplayBot.h"
#include "app/bot/RunRecorder.h"
#include "game/duel/CameraController.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/duel/TextUIScript.h"
#include "game/duel/TiaoUIScript.h"
#include "game/flow/LocalData.h"
#include "game/flow/views/MainManageScript.h"
#include "game/flow/views/SettleViewScript.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "testing/GameSceneFixture.h"

namespace canopy::testing {
namespace {

constexpr int kEntryFrames = 75;

class PlayerViewTest : public GameSceneTest {
protected:
    Text* TextAt(const Ref<GameObject>& root, const char* path) const {
        Transform* t = root->transform().Find(path);
        return t != nullptr ? t->gameObject().GetComponent<Text>() : nullptr;
    }
    std::string Shown(const Ref<GameObject>& root, const char* path) const {
        const Text* t = TextAt(root, path);
        return t != nullptr ? t->text() : "<missing>";
    }
    bool ActiveAt(const Ref<GameObject>& root, const char* path) const {
        Transform* t = root->transform().Find(path);
        return t != nullptr && t->gameObject().activeInHierarchy();
    }
    GameObject& Canvas() const { return *GameObject::Find("Canvas"); }
    bool Paused() const { return scene_.pauseView->activeSelf(); }

    void Enter() {
        Tap(*scene_.playButton);
        Tick(kEntryFrames);
        ASSERT_TRUE(game().IsCanShoot);
    }
    // Lets the bot shoot (and only shoot) until `done` or the time runs out.
    template <class F>
    bool PlayUntil(AutoplayBot& bot, F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) {
                return true;
            }
            bot.Step();
            Tick();
        }
        return done();
    }
    // A hit, then the next shot missed on purpose: the run is lost and the settlement view shows.
    void LoseAfterAHit(AutoplayBot& bot) {
        bot.ForceNextShot(AutoplayBot::Aim::Body);
        ASSERT_TRUE(PlayUntil(
            bot, [&] { return game().ShootMonsterNum == 1 && game().IsCanShoot; }, 10));
        bot.ForceNextShot(AutoplayBot::Aim::Miss);
        ASSERT_TRUE(PlayUntil(
            bot, [&] { return scene_.settleView->activeSelf(); }, 15));
    }
    // The world x of both characters lies inside what the camera shows.
    void ExpectBothInView() {
        const Camera& cam = *scene_.camera;
        const float halfWidth = cam.orthographicSize() * static_cast<float>(Screen::width()) /
                                static_cast<float>(Screen::height());
        const GameObject* enemy = game().Target->GetComponent<TargetManageScript>()->Target.get();
        ASSERT_NE(enemy, nullptr);
        const GameObject* hero = game().Leading.get();
        for (const GameObject* who : {hero, enemy}) {
            const Vector3 p = who->transform().position();
            EXPECT_LT(std::fabs(p.x) + 0.4f, halfWidth) << who->name;
            EXPECT_LT(std::fabs(p.y) + 0.8f, cam.orthographicSize()) << who->name;
        }
    }
    void PressAndPull(Vector2 press) {
        Input::InjectPointerDown(press);
        Tick();
        Input::InjectPointerMove({press.x - 90, press.y - 120});
        Tick();
        ASSERT_TRUE(game().IsMouseDrag);
    }
    void SetScreen(int w, int h) {
        Screen::SetSize(w, h);
        engine_->GetSystem<InputSystem>().SetScreenSize(w, h);
    }
    // A program start on a screen of that size.
    void StartAt(int w, int h, std::uint32_t seed) {
        Screen::SetSize(w, h);
        Start(seed);
        SetScreen(w, h);
    }
};

// ----- the camera ------------------------------------------------------------------------------

TEST_F(PlayerViewTest, PlayThenMenuAgainAndAgainLeavesTheCameraAndTheViewAsTheyWere) {
    Tick(2);  // the close view shifts the hero to the middle a moment after start-up
    const float closeSize = scene_.camera->orthographicSize();
    const float shifted = game().transform().position().x;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Tap(*scene_.playButton);
        Tick(round % 3);  // within about 0.15 s (each tap takes two frames)
        Tap(*scene_.backButton);
        ASSERT_TRUE(scene_.mainView->activeSelf());
        EXPECT_FLOAT_EQ(scene_.camera->orthographicSize(), closeSize);
        EXPECT_FLOAT_EQ(game().transform().position().x, shifted);
        Tick(10);
    }
    Enter();
    EXPECT_FLOAT_EQ(scene_.camera->orthographicSize(), closeSize + 2);
    ExpectBothInView();
}

TEST_F(PlayerViewTest, TheDuelKeepsBothCharactersInViewAtAnyShapeOfScreen) {
    struct Shape {
        int w, h;
    };
    for (const Shape s :
         {Shape{720, 1280}, Shape{1080, 2340}, Shape{1280, 720}, Shape{300, 900}, Shape{994, 298}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        StartAt(s.w, s.h, 3);
        EXPECT_GT(scene_.camera->orthographicSize(), 0) << "the close view is never turned inside out";
        Enter();
        EXPECT_GT(scene_.camera->orthographicSize(), 0);
        ExpectBothInView();
        // A resize while playing fits the zoom to the new shape.
        SetScreen(s.h, s.w);
        Tick(2);
        ExpectBothInView();
    }
    SetScreen(720, 1280);
}

// A full-skill bot, aiming from screen points as a player does, clears the first level on a
// landscape screen: the arrows fly as far as the wider view shows and the zoom keeps the enemy
// within reach.
TEST_F(PlayerViewTest, OnALandscapeScreenAFullSkillBotClearsTheFirstLevel) {
    StartAt(1280, 720, 12);
    Enter();
    AutoplayBot bot(BotSettings{1.0f, 12});
    bot.useMenus = false;
    EXPECT_TRUE(PlayUntil(
        bot, [&] { return GameManageScript::Level == 2; }, 40));
    EXPECT_FALSE(game().IsDuelLost);
    SetScreen(720, 1280);
}

// ----- a draw cut short ------------------------------------------------------------------------

TEST_F(PlayerViewTest, AResizeOrALostFocusDuringADrawCancelsItWithoutAShot) {
    enum class Cut { Resize, Focus };
    for (const Cut cut : {Cut::Resize, Cut::Focus}) {
        SCOPED_TRACE(cut == Cut::Resize ? "resize" : "focus");
        Start(4);
        Enter();
        const Vector2 press{360, 400};
        PressAndPull(press);
        if (cut == Cut::Resize) {
            SetScreen(1280, 720);
        } else {
            Input::InjectFocusLost();
        }
        Tick();
        EXPECT_FALSE(game().IsMouseDown) << "the draw is dropped";
        EXPECT_FALSE(game().Leading->GetComponent<LeadingManageScript>()->IsCanShoot);
        if (cut == Cut::Focus) {
            EXPECT_TRUE(Paused()) << "a lost focus pauses the duel";
            Input::InjectKeyDown(KeyCode::Escape);
            Tick();
            Input::InjectKeyUp(KeyCode::Escape);
            ASSERT_FALSE(Paused());
        }
        // The finger comes back up somewhere far from the press: nothing flies.
        Input::InjectPointerMove({press.x - 200, press.y - 200});
        Tick();
        Input::InjectPointerUp({press.x - 200, press.y - 200});
        Tick(3);
        EXPECT_FALSE(game().IsShooting);
        EXPECT_TRUE(game().IsCanShoot);
        EXPECT_EQ(game().ShootMonsterNum, 0);
        // And the next press aims afresh.
        Input::InjectPointerDown(press);
        Tick();
        EXPECT_TRUE(game().IsMouseDown);
        Input::InjectPointerUp(press);
        Tick();
        SetScreen(720, 1280);
    }
}

// ----- pause -----------------------------------------------------------------------------------

TEST_F(PlayerViewTest, EscPOrThePauseButtonStopTimeAfterTheFirstHitAndQuittingIsConfirmed) {
    LocalData::instance().SetAchieveLevel(2);
    Start(5);
    Enter();
    AutoplayBot bot(BotSettings{1.0f, 5});
    bot.useMenus = false;
    bot.ForceNextShot(AutoplayBot::Aim::Body);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return game().ShootMonsterNum == 1; }, 10));
    ASSERT_FALSE(scene_.backButton->activeSelf()) << "the first hit hides MENU";
    ASSERT_TRUE(scene_.pauseButton->activeSelf()) << "and the pause button takes its place";

    // Esc during the second's wait before the world moves on: nothing moves while paused. The
    // hit still holds the world still for a few frames; the pause keeps that and gives it back.
    const float running = Time::timeScale;
    EXPECT_LT(running, 1.0f) << "the hit-stop";
    Input::InjectKeyDown(KeyCode::Escape);
    Tick();
    Input::InjectKeyUp(KeyCode::Escape);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Time::timeScale, 0);
    const Ref<GameObject> branch = GameManageScript::LeadingBranch;
    Tick(180);
    EXPECT_EQ(GameManageScript::LeadingBranch, branch) << "the world did not move on while paused";
    EXPECT_FALSE(game().IsCanShoot);
    // Presses on the pause view never reach the duel.
    Input::InjectPointerDown({360, 300});
    Tick();
    EXPECT_FALSE(game().IsMouseDown);
    Input::InjectPointerUp({360, 300});
    Tick();

    Input::InjectKeyDown(KeyCode::P);
    Tick();
    Input::InjectKeyUp(KeyCode::P);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Time::timeScale, running);
    Tick(120);
    EXPECT_EQ(Time::timeScale, 1) << "the hit-stop's last frames ran after the pause";
    EXPECT_NE(GameManageScript::LeadingBranch, branch) << "time runs again";
    ASSERT_TRUE(game().IsCanShoot);

    // The button, then quit: asked first; "stay" goes back to the buttons, "leave" to the main view.
    Tap(*scene_.pauseButton);
    ASSERT_TRUE(Paused());
    Tap(scene_.pauseView->transform().Find("Buttons/QuitBtn")->gameObject());
    EXPECT_TRUE(ActiveAt(scene_.pauseView, "Confirm"));
    Tap(scene_.pauseView->transform().Find("Confirm/NoBtn")->gameObject());
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(ActiveAt(scene_.pauseView, "Buttons/QuitBtn"));
    Tap(scene_.pauseView->transform().Find("Buttons/QuitBtn")->gameObject());
    Tap(scene_.pauseView->transform().Find("Confirm/YesBtn")->gameObject());
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(scene_.mainView->activeSelf());
    EXPECT_EQ(game().ShootMonsterNum, 0) << "the level starts afresh";
    EXPECT_EQ(GameManageScript::Level, 2);
    EXPECT_EQ(LocalData::instance().GetScore(), 2) << "with the score as it stood at the last kill";
    // Nothing of the duel left behind acts on the new one.
    Tick(400);
    EXPECT_TRUE(scene_.mainView->activeSelf());
    EXPECT_FALSE(game().IsStartGame);
    EXPECT_FALSE(Paused()) << "no pause over the main view";
    Input::InjectKeyDown(KeyCode::P);
    Tick();
    Input::InjectKeyUp(KeyCode::P);
    EXPECT_FALSE(Paused());
    Enter();
    Tick(10);
    EXPECT_TRUE(game().IsCanShoot);
}

// The run's record, which the program's summary adds up: a duel given up from the pause after its
// first hit is one duel, left (the store keeps its points and the level to play again, and resets
// nothing as a loss would), and the level played again is a duel of its own. Leaving before anything
// of the level is spent ends no duel: it waits behind the main view and goes on.
TEST_F(PlayerViewTest, ADuelLeftFromThePauseCountsOnceAsLeftAndItsReplayIsANewDuel) {
    LocalData::instance().SetAchieveLevel(2);
    Start(5);
    RunRecorder recorder;
    AutoplayBot bot(BotSettings{1.0f, 5});
    bot.useMenus = false;
    const auto play = [&](auto done) {
        for (int i = 0; i < static_cast<int>(15 / kFrame) && !done(); ++i) {
            bot.Step();
            Tick();
            recorder.Observe();
        }
        return done();
    };
    const auto tap = [&](const char* path) {
        Tap(scene_.pauseView->transform().Find(path)->gameObject());
        recorder.Observe();
    };
    const auto leave = [&] {
        ASSERT_TRUE(Paused());
        tap("Buttons/QuitBtn");
        tap("Confirm/YesBtn");
        ASSERT_TRUE(scene_.mainView->activeSelf());
    };

    Enter();
    recorder.Observe();
    ASSERT_TRUE(recorder.isOpen());
    Input::InjectKeyDown(KeyCode::Escape);
    Tick();
    Input::InjectKeyUp(KeyCode::Escape);
    leave();
    Tick(30);
    recorder.Observe();
    EXPECT_TRUE(recorder.duels().empty()) << "nothing was spent: the duel waits";
    Enter();

    bot.ForceNextShot(AutoplayBot::Aim::Body);
    ASSERT_TRUE(play([&] { return game().ShootMonsterNum == 1 && game().IsCanShoot; }));
    Tap(*scene_.pauseButton);
    leave();
    ASSERT_EQ(recorder.duels().size(), 1u);
    const DuelRecord left = recorder.duels()[0];
    EXPECT_TRUE(left.left);
    EXPECT_FALSE(left.won);
    EXPECT_EQ(left.level, 2);
    EXPECT_EQ(left.hits, 1);
    EXPECT_EQ(left.score, 2);
    EXPECT_EQ(LocalData::instance().GetScore(), 2) << "the points earned stay stored";

    Enter();
    bot.ForceNextShot(AutoplayBot::Aim::Body);
    ASSERT_TRUE(play([&] { return game().ShootMonsterNum == 1 && game().IsCanShoot; }));
    bot.ForceNextShot(AutoplayBot::Aim::Miss);
    ASSERT_TRUE(play([&] { return recorder.duels().size() == 2; }));
    const DuelRecord lost = recorder.duels()[1];
    EXPECT_FALSE(lost.won || lost.left);
    EXPECT_EQ(lost.level, 2);
    EXPECT_EQ(lost.hits, 1) << "the replay starts a count of its own";
    const RunRecorder::Totals t = recorder.totals();
    EXPECT_EQ(t.played, 2);
    EXPECT_EQ(t.won, 0);
    EXPECT_EQ(t.lost, 1);
    EXPECT_EQ(t.left, 1);
    EXPECT_EQ(t.hits, 2);
}

// ----- game over -------------------------------------------------------------------------------

TEST_F(PlayerViewTest, GameOverShowsTheRunBesideTheBestAndRetryPlaysOnAtOnce) {
    LocalData::instance().SetMaxScore(1);
    Start(6);
    Enter();
    AutoplayBot bot(BotSettings{1.0f, 6});
    bot.useMenus = false;
    bot.ForceNextShot(AutoplayBot::Aim::Head);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return game().ShootMonsterNum == 1 && game().IsCanShoot; }, 10));
    bot.ForceNextShot(AutoplayBot::Aim::Miss);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return scene_.settleView->activeSelf(); }, 15));
    EXPECT_EQ(Shown(scene_.settleView, SettleViewScript::kRunScoreChild), "2");
    EXPECT_EQ(Shown(scene_.settleView, SettleViewScript::kBestChild), "2");
    EXPECT_TRUE(ActiveAt(scene_.settleView, SettleViewScript::kNewBestChild)) << "2 beat the stored 1";
    EXPECT_FALSE(scene_.pauseButton->activeSelf());

    Tick(20);
    Tap(*scene_.retryButton);
    EXPECT_FALSE(scene_.settleView->activeSelf());
    EXPECT_FALSE(scene_.mainView->activeSelf()) << "retry goes straight into the next duel";
    Tick(kEntryFrames);
    EXPECT_TRUE(game().IsCanShoot);
    EXPECT_EQ(game().ShootMonsterNum, 0);
    ExpectBothInView();

    // A run below the best: no mark.
    LoseAfterAHit(bot);
    EXPECT_EQ(Shown(scene_.settleView, SettleViewScript::kRunScoreChild), "1");
    EXPECT_EQ(Shown(scene_.settleView, SettleViewScript::kBestChild), "2");
    EXPECT_FALSE(ActiveAt(scene_.settleView, SettleViewScript::kNewBestChild));
}

// ----- tips ------------------------------------------------------------------------------------

TEST_F(PlayerViewTest, TheRulesAreToldOnceAndRememberedAcrossRuns) {
    const Ref<GameObject> tip = game().TipUI;
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->activeSelf()) << "no tip over the main view";
    Enter();
    ASSERT_TRUE(tip->activeSelf());
    EXPECT_NE(Shown(tip, "Text").find("aim"), std::string::npos);
    Tick(400);
    EXPECT_TRUE(tip->activeSelf()) << "the first tip waits for the first shot";

    AutoplayBot bot(BotSettings{1.0f, 7});
    bot.useMenus = false;
    std::string told;
    for (int hits = 1; hits <= 2; ++hits) {
        bot.ForceNextShot(AutoplayBot::Aim::Body);
        ASSERT_TRUE(PlayUntil(
            bot, [&] { return game().ShootMonsterNum == hits; }, 10));
        EXPECT_FALSE(tip->activeSelf() && hits == 1) << "the shot takes the first tip away";
        ASSERT_TRUE(PlayUntil(
            bot, [&] { return game().IsCanShoot; }, 5));
        ASSERT_TRUE(tip->activeSelf());
        told += Shown(tip, "Text") + "\n";
    }
    EXPECT_NE(told.find("miss"), std::string::npos) << told;
    EXPECT_NE(told.find("Head shots count double"), std::string::npos) << told;
    EXPECT_EQ(LocalData::instance().GetTipsSeen(), 7);

    // A new start on the same store tells nothing again.
    Start(8);
    Enter();
    EXPECT_FALSE(game().TipUI->activeSelf());
}

// ----- stored values ---------------------------------------------------------------------------

TEST_F(PlayerViewTest, HandEditedProgressIsBroughtIntoRangeAndLongNumbersFitTheirPanels) {
    PlayerPrefs::SetInt("AchieveLevel", 1'000'000);
    PlayerPrefs::SetInt("MaxScore", -5);
    PlayerPrefs::SetInt("Score", 2'000'000'000);
    PlayerPrefs::SetInt("ShootHeadNum", -3);
    Start(9);
    EXPECT_EQ(Shown(scene_.mainView, MainManageScript::kLevelChild), std::to_string(LocalData::kMaxLevel));
    EXPECT_EQ(Shown(scene_.mainView, MainManageScript::kBestChild), "0");
    EXPECT_EQ(GameManageScript::Level, LocalData::kMaxLevel);
    EXPECT_EQ(game().ShootHeadNum, 0);
    EXPECT_EQ(Shown(game().ScoreUI, "Number"), std::to_string(LocalData::kMaxScore));

    // The widest numbers the game can show, on the main view and the settlement card.
    LocalData::instance().SetMaxScore(LocalData::kMaxScore);
    Start(10);
    EventCenter::Broadcast(EventName::GameViewToSettleView);
    Tick();
    struct Panel {
        const Ref<GameObject>& view;
        const char* child;
    };
    for (const Panel& p :
         {Panel{scene_.mainView, MainManageScript::kBestChild},
          Panel{scene_.settleView, SettleViewScript::kBestChild}, Panel{game().ScoreUI, "Number"}}) {
        SCOPED_TRACE(p.child);
        Text* text = TextAt(p.view, p.child);
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->text().size(), 8u);
        const float room = text->rectTransform()->rect().width;
        const int wanted = text->fontSize;
        text->fontSize = static_cast<int>(text->drawnFontSize());
        EXPECT_LE(text->preferredWidth(), room) << "the number runs past its panel";
        EXPECT_LT(text->fontSize, wanted) << "the panel is too narrow for the full size, so it shrank";
        text->fontSize = wanted;
    }
}

// The points that float up after a hit stay clear of the heart at the boss bar's left end and keep
// a gap to the pause button (shown from the first hit on), in portrait and landscape, for as many
// digits as a hit scores.
TEST_F(PlayerViewTest, TheFloatingPointsStayClearOfTheBossBarsHeartAndThePauseButton) {
    struct Span {
        float lo;
        float hi;
    };
    const auto across = [](const RectTransform& r) {
        Vector3 c[4];
        r.GetWorldCorners(c);
        return std::pair<Span, Span>{{c[0].x, c[2].x}, {c[0].y, c[2].y}};
    };
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        StartAt(w, h, 4);
        Enter();
        const GameObject* heart = game().TiaoUI->GetComponent<TiaoUIScript>()->Heart.get();
        ASSERT_NE(heart, nullptr);
        ASSERT_NE(game().PauseBtnUI, nullptr);
        // The clearance each piece needs, in canvas units: the heart may come as close as it
        // likes, the button keeps a gap so the two never read as one.
        struct Piece {
            const char* name;
            const RectTransform& rect;
            float gap;
        };
        const Piece pieces[] = {
            {"the heart", *heart->GetComponent<RectTransform>(), 0},
            {"the pause button", *game().PauseBtnUI->GetComponent<RectTransform>(), 8},
        };
        for (const char* points : {"2", "12", "48"}) {
            SCOPED_TRACE(points);
            GameObject& floating = Object::Instantiate(*game().TextUI);
            floating.GetComponent<TextUIScript>()->Init(points);
            Text& text = *floating.GetComponent<Text>();
            for (int frame = 0; frame < 30; ++frame) {
                Tick();
                const auto [boxX, boxY] = across(*text.rectTransform());
                // The drawn line: the text's own width, placed in its box by its alignment.
                const float scale = (boxX.hi - boxX.lo) / text.rectTransform()->rect().width;
                const float width = text.preferredWidth() * scale;
                float left = (boxX.lo + boxX.hi - width) / 2;
                if (text.alignment == TextAnchor::MiddleLeft || text.alignment == TextAnchor::UpperLeft ||
                    text.alignment == TextAnchor::LowerLeft) {
                    left = boxX.lo;
                } else if (text.alignment == TextAnchor::MiddleRight ||
                           text.alignment == TextAnchor::UpperRight ||
                           text.alignment == TextAnchor::LowerRight) {
                    left = boxX.hi - width;
                }
                for (const Piece& piece : pieces) {
                    const auto [pieceX, pieceY] = across(piece.rect);
                    const float gap = piece.gap * scale;
                    const bool sameRows = boxY.lo < pieceY.hi + gap && pieceY.lo - gap < boxY.hi;
                    EXPECT_FALSE(sameRows && left < pieceX.hi + gap && pieceX.lo - gap < left + width)
                        << "frame " << frame << ": the points span " << left << ".." << left + width << " x "
                        << boxY.lo << ".." << boxY.hi << ", " << piece.name << " " << pieceX.lo << ".."
                        << pieceX.hi << " x " << pieceY.lo << ".." << pieceY.hi;
                }
                EXPECT_GE(left, 0.0f) << "the points run off the screen's left edge";
            }
            Tick(30);
        }
    }
}

// A level won by a head shot: the badge lands from twice its size where the banner of the
// cleared level would be, so the banner only comes once it is clear of the badge, and then says
// which level was cleared.
TEST_F(PlayerViewTest, TheLevelClearedBannerNeverCoversAWinningHeadShotsBadge) {
    Enter();
    AutoplayBot bot(BotSettings{1.0f, 7});
    bot.useMenus = false;
    // Head shots all through the level, so the winning arrow is one.
    ASSERT_TRUE(PlayUntil(
        bot,
        [&] {
            if (game().IsCanShoot && !bot.isAiming()) {
                bot.ForceNextShot(AutoplayBot::Aim::Head);
            }
            return GameManageScript::Level == 2;
        },
        60));
    ASSERT_TRUE(game().IsShootHead) << "the winning arrow hit the head";
    const LeadingManageScript& hero = *game().Leading->GetComponent<LeadingManageScript>();
    ASSERT_NE(hero.HintUIRender, nullptr) << "the win's badge is up";
    GameObject& banner = *game().LevelClearedUI;
    const auto box = [](const GameObject& o) {
        Vector3 c[4];
        o.GetComponent<RectTransform>()->GetWorldCorners(c);
        return std::pair<Vector3, Vector3>{c[0], c[2]};
    };
    constexpr float kGap = 8;  // pixels: the phone screen is at the design size
    int shownAt = -1;
    for (int frame = 0; frame < 120; ++frame) {
        const GameObject* badge = hero.HintUIRender.get();
        if (banner.activeInHierarchy() && shownAt < 0) {
            shownAt = frame;
        }
        if (badge != nullptr && banner.activeInHierarchy()) {
            const auto [bLo, bHi] = box(*badge);
            const auto [cLo, cHi] = box(banner);
            EXPECT_FALSE(bLo.x < cHi.x + kGap && cLo.x - kGap < bHi.x && bLo.y < cHi.y + kGap &&
                         cLo.y - kGap < bHi.y)
                << "frame " << frame << ": the badge " << bLo.x << ".." << bHi.x << " x " << bLo.y << ".."
                << bHi.y << ", the banner " << cLo.x << ".." << cHi.x << " x " << cLo.y << ".." << cHi.y;
        }
        Tick();
    }
    EXPECT_EQ(hero.HintUIRender, nullptr) << "the badge has gone";
    ASSERT_GE(shownAt, 0) << "the banner came";
    EXPECT_LE(shownAt, 75) << "and soon after the badge went";
    EXPECT_EQ(Shown(game().LevelClearedUI, "Text"), "LEVEL 1 CLEARED");
}

TEST_F(PlayerViewTest, TheMainViewSaysWhenProgressIsNotBeingSaved) {
    EXPECT_FALSE(ActiveAt(scene_.mainView, MainManageScript::kSaveWarningChild));
    LocalData::instance().SetAchieveLevel(4);
    // A folder where the store's file should be: nothing can be written there.
    const std::string blocked = state_.prefsPath() + ".dir";
    std::filesystem::create_directories(blocked);
    PlayerPrefs::Open(blocked);
    Start(11);
    EXPECT_TRUE(ActiveAt(scene_.mainView, MainManageScript::kSaveWarningChild));
    Enter();
    EXPECT_TRUE(game().IsCanShoot) << "the game plays on without saving";
    PlayerPrefs::Open(state_.prefsPath());
    EXPECT_EQ(LocalData::instance().GetAchieveLevel(), 4);
    std::filesystem::remove_all(blocked);
}

}  // namespace
}  // namespace canopy::testing
