// The engine's own colour and camera components plug into the tween kinds that take any
// ColorTweenTarget or OrthographicTweenTarget.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

// Checks at compile time that the sprite, image, text and camera components meet the tween target
// concepts, then runs a tween on each through the frame loop and compares their values with the
// targets. A component that no longer met its concept would stop the build here.
static_assert(ColorTweenTarget<SpriteRenderer> && ColorTweenTarget<Image> && ColorTweenTarget<Text>);
static_assert(OrthographicTweenTarget<Camera>);

class RenderTargetTweenTest : public EngineTest {};

TEST_F(RenderTargetTweenTest, SpriteImageTextAndCameraReachTheirTargets) {
    GameObject& go = GameObject::Create("look");
    auto& sprite = go.AddComponent<SpriteRenderer>();
    auto& camera = go.AddComponent<Camera>();
    GameObject& ui = GameObject::Create("ui");
    auto& image = ui.AddComponent<Image>();
    GameObject& label = GameObject::Create("label");
    auto& text = label.AddComponent<Text>();

    const Color fade(1, 1, 1, 0.3f);
    sprite.SetColor(Color(1, 1, 1, 0));
    Tween::ColorTo(sprite, fade, 0.5f).SetEase(Ease::Linear);
    Tween::ColorTo(image, Color::red(), 0.5f).SetEase(Ease::Linear);
    Tween::ColorTo(text, Color::black(), 0.5f);
    // Read from the camera so that the expected sizes do not depend on its default.
    const float start = camera.orthographicSize();
    Tween::OrthoSize(camera, start + 2, 0.5f).SetEase(Ease::Linear);

    // Half of the 0.5 s: the sprite's alpha is midway from 0 to 0.3 and the image's green midway
    // from 1 to 0. The text keeps the default ease, so only its end is checked.
    Tick(2, 0.125f);
    EXPECT_NEAR(sprite.color().a, 0.15f, 1e-6f);
    EXPECT_NEAR(image.color().g, 0.5f, 1e-6f);
    EXPECT_NEAR(camera.orthographicSize(), start + 1, 1e-5f);
    Tick(2, 0.125f);
    EXPECT_EQ(sprite.color(), fade);
    EXPECT_EQ(image.color(), Color::red());
    EXPECT_EQ(text.color(), Color::black());
    EXPECT_EQ(camera.orthographicSize(), start + 2);
}

}  // namespace
}  // namespace canopy::testing
