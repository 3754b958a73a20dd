// Fade and blink alphas at given times, bar and progress steps, the scroll-position readers and
// the colour table.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"
#include "ui/BarSlowChange.h"
#include "ui/ProgressBarUI.h"
#include "ui/SpriteFade.h"
#include "ui/TextColorSetting.h"
#include "ui/UIImageFade.h"
#include "ui/UITextBlink.h"
#include "ui/UITextFade.h"

namespace canopy {
namespace {

// Tighter than one frame of such a fade, so the checks half way through a 0.5 s fade add slack of
// their own.
constexpr float kTol = 0.02f;  // a frame of 1/60 s moves a 0.5 s fade by 0.033

// Builds bare UI elements and moves game time in whole frames, so each test can compare an alpha
// or a fill with the value worked out for that moment. The animators under test remove themselves
// when done, which is why the tests look them up again with GetComponent instead of using an old
// pointer.
class AnimatorsTest : public testing::EngineTest {
protected:
    // G is the graphic to test. The RectTransform goes on first, and the object has no parent, so
    // tests reach it through the returned graphic.
    template <class G>
    G& Element(const char* name) {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<RectTransform>();
        return go.AddComponent<G>();
    }
    // Keeps red, green and blue as they are, since SetColor takes a whole colour.
    static void Alpha(Graphic& g, float a) {
        Color c = g.color();
        c.a = a;
        g.SetColor(c);
    }
    // Runs whole frames up to `seconds` of game time since the last call.
    void RunFor(float seconds) { Tick(static_cast<int>(std::lround(seconds * 60))); }
};

// The arguments after the image are the fade time and then the delay: 1 s of waiting, then 0.5 s
// of rising.
TEST_F(AnimatorsTest, ImageFadeInWaitsThenRisesToItsStartAlphaAndStaysActive) {
    auto& image = Element<Image>("img");
    UIImageFade* fade = UIImageFade::AddFadeIn(&image, 0.5f, 1.0f);
    ASSERT_NE(fade, nullptr);
    // The image is hidden by the call itself, before any frame has run, so it cannot flash at full
    // alpha during the delay.
    EXPECT_EQ(image.color().a, 0);
    RunFor(1.0f);
    EXPECT_NEAR(image.color().a, 0, kTol);
    // 15 frames are half of the 0.5 s fade, so the alpha is about 0.5.
    RunFor(0.25f);
    EXPECT_NEAR(image.color().a, 0.5f, 0.05f);
    // 0.25 s + 0.3 s is 0.55 s, three frames past the end. The alpha must then be exactly 1, not
    // merely close, and the animator gone.
    RunFor(0.3f);
    EXPECT_EQ(image.color().a, 1);
    EXPECT_TRUE(image.gameObject().activeSelf());
    EXPECT_EQ(image.GetComponent<UIImageFade>(), nullptr);
}

// A fade-out of an image ignores the alpha it finds: 0.3 jumps to 1 in the call, and the fade runs
// from there. At its end the whole object is switched off.
TEST_F(AnimatorsTest, ImageFadeOutShowsAtOnceFadesAndHidesAndReusesARunningAnimator) {
    auto& image = Element<Image>("img");
    Alpha(image, 0.3f);
    UIImageFade::AddFadeOut(&image, 0.5f, 0);
    EXPECT_EQ(image.color().a, 1);
    RunFor(0.25f);
    EXPECT_NEAR(image.color().a, 0.5f, kTol + 0.02f);
    RunFor(0.3f);
    EXPECT_EQ(image.color().a, 0);
    EXPECT_FALSE(image.gameObject().activeSelf());

    // A second AddFadeIn while one runs reuses it, elapsed time and all.
    auto& other = Element<Image>("other");
    // With 0.5 s of its 1 s used up, the second call returns the same animator. Another 0.55 s
    // makes 1.05 s in all, so it is finished; a restarted fade would still be near 0.55.
    UIImageFade* first = UIImageFade::AddFadeIn(&other, 1.0f, 0);
    RunFor(0.5f);
    UIImageFade* second = UIImageFade::AddFadeIn(&other, 1.0f, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(other.gameObject().GetComponents<UIImageFade>().size(), 1u);
    RunFor(0.55f);
    EXPECT_EQ(other.GetComponent<UIImageFade>(), nullptr);  // ended after about half its time
    EXPECT_EQ(other.color().a, 1);
}

// Unlike an image fade, a text or sprite fade begins at the alpha it finds.
TEST_F(AnimatorsTest, TextAndSpriteFadesStartFromTheCurrentAlphaAndStack) {
    auto& text = Element<Text>("txt");
    Alpha(text, 0.4f);
    UITextFade::AddFadeIn(&text, 2, 0);
    // Half of the 2 s covers half of the way from 0.4 to 1: 0.4 + 0.6 * 0.5 = 0.7.
    RunFor(1.0f);
    EXPECT_NEAR(text.color().a, 0.7f, kTol);
    RunFor(1.05f);
    EXPECT_EQ(text.color().a, 1);
    EXPECT_TRUE(text.gameObject().activeSelf());

    // Two fade-outs on one text run side by side, and the text must still end at exactly 0 with
    // its object off.
    UITextFade::AddFadeOut(&text, 0.5f, 0);
    UITextFade::AddFadeOut(&text, 0.5f, 0);
    EXPECT_EQ(text.gameObject().GetComponents<UITextFade>().size(), 2u);  // text animators add, never reuse
    RunFor(0.6f);
    EXPECT_EQ(text.color().a, 0);
    EXPECT_FALSE(text.gameObject().activeSelf());

    GameObject& go = GameObject::Create("sprite");
    auto& sprite = go.AddComponent<SpriteRenderer>();
    sprite.SetColor({1, 0.5f, 0.25f, 0.8f});
    SpriteFade::AddFadeOut(&sprite, 0.5f);
    // Half of the 0.5 s fade takes the sprite from 0.8 to 0.4.
    RunFor(0.25f);
    EXPECT_NEAR(sprite.color().a, 0.4f, kTol + 0.01f);
    EXPECT_EQ(sprite.color().g, 0.5f);  // only alpha moves
    RunFor(0.3f);
    EXPECT_EQ(sprite.color().a, 0);
    // A finished sprite fade-out leaves its object active, where a text or image fade-out would
    // hide it.
    EXPECT_TRUE(go.activeSelf());
    EXPECT_EQ(go.GetComponent<SpriteFade>(), nullptr);
}

TEST_F(AnimatorsTest, ASpriteFadeInEndsOpaqueAndAPlacedFadeRunsItsDefaultHalfSecond) {
    GameObject& go = GameObject::Create("sprite");
    auto& sprite = go.AddComponent<SpriteRenderer>();
    sprite.SetColor({1, 1, 1, 0.3f});
    SpriteFade::AddFadeIn(&sprite, 0.5f);
    // Half of the way from 0.3 to 1 is 0.3 + 0.7 * 0.5 = 0.65.
    RunFor(0.25f);
    EXPECT_NEAR(sprite.color().a, 0.65f, kTol + 0.01f);
    RunFor(0.3f);
    EXPECT_EQ(sprite.color().a, 1);
    EXPECT_EQ(go.GetComponent<SpriteFade>(), nullptr);

    // Placed as in the editor, with only its renderer set.
    GameObject& placed = GameObject::Create("placed");
    auto& renderer = placed.AddComponent<SpriteRenderer>();
    // Nothing but the renderer is set, so the defaults decide: the fade goes out, to alpha 0, and
    // takes 0.5 s. It is still there at 0.4 s and gone at 0.55 s.
    placed.AddComponent<SpriteFade>().sprite = &renderer;
    RunFor(0.4f);
    EXPECT_NE(placed.GetComponent<SpriteFade>(), nullptr);
    EXPECT_GT(renderer.color().a, 0);
    RunFor(0.15f);
    EXPECT_EQ(placed.GetComponent<SpriteFade>(), nullptr);
    EXPECT_EQ(renderer.color().a, 0);
}

// A removed fade neither jumps to its final alpha nor hides its object.
TEST_F(AnimatorsTest, RemovingAFadeStopsItWhereItIsAndAFadeWithoutItsElementEndsAtOnce) {
    auto& text = Element<Text>("txt");
    UITextFade::AddFadeOut(&text, 1.0f, 0);
    GameObject& go = GameObject::Create("sprite");
    auto& sprite = go.AddComponent<SpriteRenderer>();
    SpriteFade::AddFadeOut(&sprite, 1.0f);
    RunFor(0.25f);
    UITextFade::RemoveFade(&text);
    SpriteFade::RemoveFade(&sprite);
    // The alphas are read only after this frame, once the removal has taken effect, so they are
    // the values the fades leave behind. A quarter of the 1 s fade has run, so the text is near
    // 0.75.
    Tick();
    const float textAlpha = text.color().a, spriteAlpha = sprite.color().a;
    EXPECT_GT(textAlpha, 0.5f);
    EXPECT_LT(textAlpha, 1);
    EXPECT_EQ(text.GetComponent<UITextFade>(), nullptr);
    EXPECT_EQ(go.GetComponent<SpriteFade>(), nullptr);
    // The comparison afterwards is exact: a fade still alive would move the alpha in any of these
    // 30 frames.
    RunFor(0.5f);
    EXPECT_EQ(text.color().a, textAlpha);
    EXPECT_EQ(sprite.color().a, spriteAlpha);
    EXPECT_TRUE(text.gameObject().activeSelf());
    // Removing from a null element is allowed and does nothing.
    UITextFade::RemoveFade(nullptr);
    SpriteFade::RemoveFade(nullptr);

    // Placed without their element: gone on their first frame.
    GameObject& bare = GameObject::Create("bare");
    // Set to fade in because the end of a text fade-out would switch the object off, and the last
    // check needs it active.
    bare.AddComponent<UITextFade>().IsFadeOut = false;
    bare.AddComponent<SpriteFade>();
    Tick();
    EXPECT_EQ(bare.GetComponent<UITextFade>(), nullptr);
    EXPECT_EQ(bare.GetComponent<SpriteFade>(), nullptr);
    EXPECT_TRUE(bare.activeSelf()) << "a fade-in ends without hiding its object";
}

TEST_F(AnimatorsTest, AnImageLostDuringItsFadeEndsTheFade) {
    auto& image = Element<Image>("img");
    UIImageFade::AddFadeOut(&image, 1.0f, 0);
    RunFor(0.25f);
    // Taken before the image is destroyed, because the object outlives its component and the image
    // must not be used to reach it afterwards.
    GameObject& go = image.gameObject();
    Object::Destroy(&image);
    // The second frame gives the fade a turn with its image already gone. Only about a quarter of
    // its 1 s has run, so it ends because of the loss and not because its time is up.
    Tick(2);
    EXPECT_EQ(go.GetComponent<UIImageFade>(), nullptr);
    EXPECT_FALSE(go.activeSelf());  // as at the end of a fade-out
}

TEST_F(AnimatorsTest, AFrameLongerThanTheFadeEndsItAtItsFinalAlphaAndPausedObjectsWait) {
    auto& text = Element<Text>("txt");
    UITextFade::AddFadeOut(&text, 0.5f, 0);
    // One frame of 1 s against a 0.5 s fade: the alpha stops at 0 instead of overshooting to -1.
    Tick(1, 1.0f);
    EXPECT_EQ(text.color().a, 0);
    EXPECT_FALSE(text.gameObject().activeSelf());

    auto& image = Element<Image>("img");
    UIImageFade::AddFadeIn(&image, 1.0f, 0);
    RunFor(0.5f);
    const float half = image.color().a;
    // The fade has 0.5 s left and the object stays off for 2 s. Neither the alpha nor the animator
    // may change in that time, so the fade does not catch up on time spent inactive.
    image.gameObject().SetActive(false);
    RunFor(2.0f);
    image.gameObject().SetActive(true);
    EXPECT_EQ(image.color().a, half);
    EXPECT_NE(image.GetComponent<UIImageFade>(), nullptr);
}

TEST_F(AnimatorsTest, BlinkDimsThenBrightensWithoutEndAndStopsWhereItIs) {
    auto& text = Element<Text>("txt");
    // The two times are for dimming and for brightening, followed by the delay.
    UITextBlink* blink = UITextBlink::AddBlink(&text, 0.5f, 0.5f, 0);
    ASSERT_NE(blink, nullptr);
    // Alphas at 0.5, 1, 1.5, 2 and 2.5 s: each half second ends at one of the two limits, 0.2 or
    // 1.
    const float expected[] = {0.2f, 1, 0.2f, 1, 0.2f};
    for (float a : expected) {
        RunFor(0.5f);
        EXPECT_NEAR(text.color().a, a, 0.03f);
    }
    // The last sample was at the bottom, so half of the 0.5 s rise gives (0.2 + 1) / 2 = 0.6.
    RunFor(0.25f);
    EXPECT_NEAR(text.color().a, 0.6f, 0.05f);  // half way up
    UITextBlink::RemoveBlink(&text);
    Tick();
    const float left = text.color().a;
    RunFor(1);
    EXPECT_EQ(text.color().a, left);

    // An invisible text brightens first and never goes below MinAlpha.
    auto& hidden = Element<Text>("hidden");
    // At alpha 0 there is nothing to dim, so the blink starts with its second time, here 1 s, and
    // is at full alpha when that has passed.
    Alpha(hidden, 0);
    UITextBlink::AddBlink(&hidden, 0.5f, 1.0f, 0);
    Tick();
    EXPECT_GE(hidden.color().a, 0.2f);
    RunFor(1.0f);
    EXPECT_NEAR(hidden.color().a, 1, 0.03f);
}

TEST_F(AnimatorsTest, ABlinkWaitsOutItsDelayAtTheTextsAlpha) {
    auto& text = Element<Text>("txt");
    UITextBlink::AddBlink(&text, 0.5f, 0.5f, 1.0f);
    RunFor(0.9f);
    EXPECT_EQ(text.color().a, 1);
    // 1.5 s in all: 1 s of delay and the whole 0.5 s of dimming, which ends at 0.2.
    RunFor(0.6f);
    EXPECT_NEAR(text.color().a, 0.2f, 0.1f);
}

TEST_F(AnimatorsTest, BarsMoveInTimeProportionalToTheDistanceAfterTheirDelay) {
    auto& image = Element<Image>("bar");
    auto& bar = image.gameObject().AddComponent<BarSlowChange>();
    Tick();  // takes the image of its own object
    image.SetFillAmount(1);
    // A whole bar takes 2 s, so the 0.75 from 1 down to 0.25 takes 1.5 s. After 0.75 s the fill is
    // half way, at 0.625.
    bar.SetTargetRate(0.25f);
    RunFor(0.75f);
    EXPECT_NEAR(image.fillAmount(), 0.625f, 0.01f);
    RunFor(0.8f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);

    bar.DelayRate = 0.5f;
    bar.SetTargetRate(1);  // 0.75 of the bar: waits 0.75 s, then moves for 1.5 s
    RunFor(0.7f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
    // 1.5 s since the new target: 0.75 s of waiting and 0.75 s of moving, again half way between
    // 0.25 and 1.
    RunFor(0.8f);
    EXPECT_NEAR(image.fillAmount(), 0.625f, 0.02f);
    RunFor(0.8f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);

    // The same target as the fill: zero-length timers, nothing moves.
    bar.SetTargetRate(1);
    // A distance of 0 gives both timers a length of 0, which must not disturb the fill.
    EXPECT_EQ(bar.ChangeTime.GetMaxTime(), 0);
    EXPECT_EQ(bar.delayTimeCD.GetMaxTime(), 0);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);

    // Its image gone, the bar keeps only the target and turns itself off.
    Object::DestroyImmediate(&image);
    bar.SetTargetRate(0.5f);
    EXPECT_FLOAT_EQ(bar.targetRate(), 0.5f);
    // The bar notices the missing image only when its frame runs; setting the target alone does
    // not turn it off.
    Tick();
    EXPECT_FALSE(bar.enabled());
}

// The bar counts frames and not seconds: the distance is split into twenty equal steps, after
// which the component turns itself off.
TEST_F(AnimatorsTest, ProgressMovesInTwentyFramesAndShowsTheWholeNumber) {
    GameObject& go = GameObject::Create("progress");
    auto& progress = go.AddComponent<ProgressBarUI>();
    auto& bar = Element<Image>("fill");
    auto& label = Element<Text>("num");
    progress.barImage = &bar;
    progress.numText = &label;
    progress.SetMaxNum(200);
    // Made before SetNum, so the line that SetNum logs is captured.
    LogCapture log;
    progress.SetNum(50);
    EXPECT_TRUE(log.Contains("SetNum"));
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, 0.25f);
    EXPECT_EQ(label.text(), "50");
    // From 50 to 150 is 100, or 5 a frame: 100 after ten frames and 150 after twenty.
    progress.SetTargetNum(150);
    Tick(10);
    EXPECT_NEAR(progress.NumNow, 100, 1e-3f);
    EXPECT_TRUE(progress.enabled());
    Tick(10);
    EXPECT_FLOAT_EQ(progress.NumNow, 150);
    EXPECT_EQ(label.text(), "150");
    EXPECT_FALSE(progress.enabled());
    // The text drops the fraction instead of rounding up to 100.
    progress.SetNum(99.9f);
    EXPECT_EQ(label.text(), "99");
}

// Numbers 1 and 2 have fields of their own, and from 3 on number n takes colorList[n - 2]: 3 gives
// blue and 4 gives yellow. The list's first entry, white, is never picked.
TEST(TextColorSettingTest, NumbersPickColoursAndTheRestAreBlack) {
    TextColorSetting colours;
    colours.color1 = Color::red();
    colours.color2 = Color::green();
    colours.colorList = {Color::white(), Color::blue(), Color(1, 1, 0, 1)};
    const Color black(0, 0, 0, 1);
    struct Case {
        int num;
        Color expected;
    };
    const Case cases[] = {{1, Color::red()}, {2, Color::green()}, {3, Color::blue()}, {4, Color(1, 1, 0, 1)},
                          {5, black},        {0, black},          {-1, black}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(colours.GetColorByNum(c.num), c.expected);
    }
    EXPECT_EQ(colours.color3(), Color::blue());
}

}  // namespace
}  // namespace canopy
