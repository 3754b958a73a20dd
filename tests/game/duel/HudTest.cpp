// The heads-up display: the level bar's fills, the floating "+N", the "xN" badge and the level-won
// burst, driven as the controller and the hero drive them.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "config/DataManager.h"
#include "game/duel/HintUIScript.h"
#include "game/duel/SuccessAniScript.h"
#include "game/duel/TextUIScript.h"
#include "game/duel/TiaoUIScript.h"
#include "platform/core/GameObject.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SkeletonFactory.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

// Builds a small canvas by hand and checks the display pieces frame by frame, at 60 frames a
// second. The level bar is made afresh for each test over a two-row level table held by the
// fixture, and its fill is read back as the horizontal scale and colour of one child. The floating
// points, the badge and the burst are built inside their own tests. Calls set a target and ticks
// carry the animation there, so a check on motion has to follow enough ticks.
class HudTest : public EngineTest {
protected:
    // The table and the child references are assigned before Init(1), which needs the level's
    // monster count for the bar's first words. Level 1 takes its numbers from row 10001 and level
    // 2 from row 10002.
    void SetUp() override {
        EngineTest::SetUp();
        const std::string json =
            R"({"10001": {"MAIN_KEY": 10001, "monsterNum": 4, "bossBlood": 9}, "10002": {"MAIN_KEY": 10002, "monsterNum": 2, "bossBlood": 6}})";
        tables_.levelData.LoadFromBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), "LevelData.json.txt");
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas_ = &canvas;

        GameObject& bar = UI("Tiao", canvas);
        bar_ = &bar.AddComponent<TiaoUIScript>();
        bar_->LevelTable = &tables_;
        GameObject& blank = UI("Blank", bar);
        blank.AddComponent<Image>();
        bar_->Blank = blank;
        bar_->Heart = UI("Heart", bar);
        bar_->Boss = UI("Boss", bar);
        bar_->Level = UI("Level", bar);
        bar_->text = UI("Text", bar).AddComponent<Text>();
        bar_->Count = UI("Count", bar).AddComponent<Text>();
        bar_->Init(1);
    }

    static GameObject& UI(const char* name, GameObject& parent) {
        GameObject& o = GameObject::Create(name, &parent.transform());
        o.AddComponent<RectTransform>();
        return o;
    }
    // The fill is the x scale of the Blank child: 0 is an empty bar and 298 a full one.
    float Fill() const { return bar_->Blank->transform().localScale().x; }
    Color FillColor() const { return bar_->Blank->GetComponent<Image>()->color(); }
    static bool Same(Color a, Color b) { return a == b; }

    // The fills' colours: cyan (85, 251, 255) for the kills, red (231, 33, 19) for the boss's blood.
    static constexpr Color kCyan{0.33333334f, 0.9843137f, 1.0f, 1.0f};
    static constexpr Color kRed{0.90588236f, 0.12941177f, 0.07450981f, 1.0f};

    // The bar is given the address of this table, not a copy, so the table has to stay in place
    // for as long as the bar is used.
    DataManager tables_;
    GameObject* canvas_ = nullptr;
    TiaoUIScript* bar_ = nullptr;
};

// The bar takes running totals, not steps. With 4 monsters, totals of 1, 2 and 3 kills give 298 *
// 1/4 = 74.5, then 149 and 223.5; adding each call to the last would overshoot at the second one.
TEST_F(HudTest, KillsGrowTheCyanBarAndBossHitsDrainTheRedOne) {
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(bar_->Count->text(), "4 MONSTERS LEFT") << "the bar says what it counts";
    EXPECT_TRUE(Same(FillColor(), kCyan));
    EXPECT_EQ(bar_->text->text(), "1");
    for (const auto& [kills, fill] : {std::pair{1, 74.5f}, std::pair{2, 149.0f}, std::pair{3, 223.5f}}) {
        bar_->UpdateMonsterNum(kills);
        Tick(15);  // 0.25 s
        EXPECT_NEAR(Fill(), fill, 1e-3f) << kills << " kills";
    }
    // 4 - 3 leaves one, which takes the singular word.
    EXPECT_EQ(bar_->Count->text(), "1 MONSTER LEFT");

    // Only three of the four kills were reported, so the bar stands at 223.5 here and still has to
    // run up to 298 before it drains.
    bar_->Change();
    EXPECT_EQ(bar_->Count->text(), "BOSS BLOOD 9 / 9");
    EXPECT_FALSE(bar_->Level->activeSelf());
    EXPECT_TRUE(bar_->Boss->activeSelf());
    Tick(12);  // 0.2 s
    EXPECT_NEAR(Fill(), 298.0f, 1e-3f) << "the progress bar completes first";
    // 43 frames, about 0.72 s, after the change. The bounds leave out both ends, so a bar that has
    // not begun to drain fails as surely as one that has already emptied.
    Tick(31);
    EXPECT_GT(Fill(), 1.0f);
    EXPECT_LT(Fill(), 297.0f) << "then drains";
    EXPECT_TRUE(Same(FillColor(), kCyan)) << "still cyan while it drains";
    EXPECT_FALSE(bar_->Heart->activeSelf());
    // Two more seconds cover the rest of the drain, the turn to red with the heart shown, and the
    // refill to 298.
    Tick(120);
    EXPECT_NEAR(Fill(), 298.0f, 1e-3f);
    EXPECT_TRUE(Same(FillColor(), kRed));
    EXPECT_TRUE(bar_->Heart->activeSelf());

    struct Blood {
        int damage;
        float fill;
        const char* words;
    };
    // Damage is a total as well: 3 of 9 leaves 298 * 6/9 = 198.6667, and 6 of 9 leaves 99.3333.
    // The last case goes past the boss's 9 and must stop at an empty bar and "0 / 9", not turn
    // negative.
    for (const Blood& b : {Blood{3, 198.6667f, "BOSS BLOOD 6 / 9"}, Blood{6, 99.3333f, "BOSS BLOOD 3 / 9"},
                           Blood{9, 0.0f, "BOSS BLOOD 0 / 9"}, Blood{12, 0.0f, "BOSS BLOOD 0 / 9"}}) {
        bar_->UpdateBossBlood(b.damage);
        Tick(15);
        EXPECT_NEAR(Fill(), b.fill, 1e-3f) << b.damage << " damage";
        EXPECT_EQ(bar_->Count->text(), b.words);
    }

    // A new level after a boss level: the level label, the cyan bar, empty.
    bar_->Init(2);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_TRUE(Same(FillColor(), kCyan));
    EXPECT_TRUE(bar_->Level->activeSelf());
    EXPECT_FALSE(bar_->Boss->activeSelf());
    EXPECT_FALSE(bar_->Heart->activeSelf());
    EXPECT_EQ(bar_->text->text(), "2");
    EXPECT_EQ(bar_->Count->text(), "2 MONSTERS LEFT");
    bar_->UpdateMonsterNum(1);
    Tick(15);
    EXPECT_NEAR(Fill(), 149.0f, 1e-3f) << "level 2 has two monsters";
}

// Two floats overlap, the second starting 18 frames after the first. At frame 38 the first is gone
// while the second is only 20 frames old, and the second goes within its own 40 frames, so neither
// start nor end of one may touch the other.
TEST_F(HudTest, EachHitFloatsItsOwnPointsAndEachGoesOnItsOwnTime) {
    auto make = [] {
        GameObject& o = GameObject::Create("TextUI");
        o.AddComponent<RectTransform>();
        o.AddComponent<Text>();
        // Left inactive, so that the activeSelf check below proves Init shows the object. The
        // object also has no parent yet, and Init is what puts it under the canvas.
        o.SetActive(false);
        return &o.AddComponent<TextUIScript>();
    };
    TextUIScript* first = make();
    first->Init("6");
    // A Ref compares equal to nullptr once its object is destroyed, which the raw script pointer
    // cannot tell; the later checks therefore go through the Ref.
    const Ref<GameObject> a = first->gameObject();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->GetComponent<Text>()->text(), "+6");
    EXPECT_EQ(a->transform().parent(), &canvas_->transform());
    EXPECT_EQ(a->transform().localPosition(), (Vector3{-230, 480, 0}));
    Tick(18);  // 0.3 s
    TextUIScript* second = make();
    second->Init("12");
    const Ref<GameObject> b = second->gameObject();
    // The float is on its way up from 480, and the bounds catch it in motion before 530.
    const float midway = a->transform().localPosition().y;
    EXPECT_GT(midway, 480.0f);
    EXPECT_LT(midway, 530.0f);
    Tick(20);  // 0.63 s since the first
    EXPECT_EQ(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetComponent<Text>()->text(), "+12");
    Tick(20);
    EXPECT_EQ(b, nullptr);
}

// The skeleton data asks for playTimes 0, an endless loop in this format, yet the badge must go
// after one pass of 1 s: it is there at frame 40 and gone by frame 65, about 1.08 s.
TEST_F(HudTest, TheBadgeLandsShowsTheRunAndGoesWithItsAnimation) {
    SkeletonFactory factory;
    factory.ParseSkeletonData(
        R"({"name": "hintTest", "armatures": [{"name": "hintTest", "bones": [{"name": "root"}], "slots": [],
            "animations": [{"name": "newAnimation", "duration": 1.0, "playTimes": 0}]}]})");
    GameObject& badge = GameObject::Create("HintUI", &canvas_->transform());
    badge.AddComponent<RectTransform>();
    auto& hint = badge.AddComponent<HintUIScript>();
    UI("Text", badge).AddComponent<Text>();
    GameObject& skeleton = UI("Armature", badge);
    skeleton.AddComponent<ArmatureComponent>().SetArmature(factory.BuildArmature("hintTest"));

    hint.Init(3);
    const Ref<GameObject> o = badge;
    EXPECT_EQ(badge.transform().Find("Text")->gameObject().GetComponent<Text>()->text(), "x3");
    // It lands from larger than its size; without a HUD over it, its box stays under the canvas's
    // top edge even then (the clearance of the real HUD is drawn and measured in the content tests).
    const float start = badge.transform().localScale().x;
    EXPECT_GT(start, 1.0f);
    const float top = canvas_->GetComponent<Canvas>()->size().y / 2;
    EXPECT_LE(badge.transform().localPosition().y + HintUIScript::kReach * start, top);
    // The lower bound keeps the badge near the top: the upper edge of its enlarged box lies less
    // than 40 units below the canvas's edge.
    EXPECT_GT(badge.transform().localPosition().y + HintUIScript::kReach * start, top - 40);
    Tick(40);  // 0.67 s
    ASSERT_NE(o, nullptr) << "played once, whatever the data's default count: 1 s";
    EXPECT_EQ(o->transform().localScale(), Vector3::one());
    Tick(25);
    EXPECT_EQ(o, nullptr);

    // Whole numbers lose the decimal point and fractions keep only the digits they need.
    EXPECT_EQ(HintUIScript::ShortestDecimal(2.5f), "2.5");
    EXPECT_EQ(HintUIScript::ShortestDecimal(10.0f), "10");
}

// The hidden child is in place before the script is added. It is still hidden at frame 66, 1.1 s,
// and shown by frame 78, 1.3 s, so the wait ends between the two.
TEST_F(HudTest, TheLevelWonBurstWaitsALittleMoreThanASecond) {
    GameObject& success = GameObject::Create("SuccessParticle");
    GameObject& burst = GameObject::Create("bao", &success.transform());
    burst.SetActive(false);
    success.AddComponent<SuccessAniScript>();
    Tick(66);  // 1.1 s
    EXPECT_FALSE(burst.activeSelf());
    Tick(12);
    EXPECT_TRUE(burst.activeSelf());
}

}  // namespace
}  // namespace canopy::testing
