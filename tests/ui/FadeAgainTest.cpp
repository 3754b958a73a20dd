// An animator removed and asked for again in the same frame: the removal takes effect at the end
// of the frame, and the animator asked for must be a new one that outlives it.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"
#include "ui/UIImageFade.h"
#include "ui/UITextFade.h"

namespace canopy {
namespace {

class FadeAgainTest : public testing::EngineTest {};

TEST_F(FadeAgainTest, AFadeRemovedAndAddedAgainInOneFrameStillRuns) {
    GameObject& go = GameObject::Create("img");
    go.AddComponent<RectTransform>();
    auto& image = go.AddComponent<Image>();
    UIImageFade* first = UIImageFade::AddFadeIn(&image, 0.5f, 0);
    Tick(3);
    UIImageFade::RemoveFade(first);
    UIImageFade* second = UIImageFade::AddFadeIn(&image, 0.5f, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the animator marked for destruction was handed back";
    EXPECT_EQ(image.color().a, 0);
    Tick(15);
    EXPECT_GT(image.color().a, 0.3f) << "the image must not stay invisible";
    Tick(30);
    EXPECT_EQ(image.color().a, 1);
    EXPECT_EQ(go.GetComponent<UIImageFade>(), nullptr) << "done and gone";

    // Removing again finds the live animator, not the one already on its way out.
    UIImageFade* third = UIImageFade::AddFadeIn(&image, 0.5f, 0);
    UIImageFade::RemoveFade(third);
    UIImageFade* fourth = UIImageFade::AddFadeIn(&image, 0.5f, 0);
    UIImageFade::RemoveFade(fourth);
    Tick(1);
    EXPECT_EQ(go.GetComponent<UIImageFade>(), nullptr);
}

TEST_F(FadeAgainTest, ATextFadeRemovedTwiceInOneFrameTakesBothAnimators) {
    GameObject& go = GameObject::Create("txt");
    go.AddComponent<RectTransform>();
    auto& text = go.AddComponent<Text>();
    UITextFade::AddFadeIn(&text, 1.0f, 0);
    UITextFade::AddFadeIn(&text, 1.0f, 0);
    UITextFade::RemoveFade(&text);
    UITextFade::RemoveFade(&text);
    Tick(1);
    EXPECT_EQ(go.GetComponent<UITextFade>(), nullptr);
}

}  // namespace
}  // namespace canopy
