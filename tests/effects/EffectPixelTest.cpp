// Real pixels from the headless GL ES context, 180 x 320 px with orthographic size 6.4: one world
// unit is 25 px and world (x, y) is pixel ((x + 3.6) * 25, (y + 6.4) * 25). Each picture is rendered
// by a fresh engine and window, so game time and the shader clock start from 0 every time and two
// renders of the same scene are the same frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "effects/BloomEffect.h"
#include "effects/EffectShaders.h"
#include "effects/WaterWaveEffect.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "testing/RenderFixtures.h"

namespace canopy {
namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 320;

using Frame = std::shared_ptr<Texture2D>;

// Renders `frames` frames of the scene `build` makes (under a main camera, which it gets) and
// returns the last one.
Frame Render(const std::function<void(Camera&)>& build, int frames = 2) {
    Engine engine;
    GameWindow window(WindowOptions{"test", kWidth, kHeight, true, false});
    window.Attach(engine);
    Camera& camera = testing::MakeMainCamera(6.4f);
    build(camera);
    engine.Run(frames, 1.0f / 60.0f);
    return engine.GetSystem<RenderSystem>().ReadFrame();
}

float Luma(Color c) {
    return (c.r + c.g + c.b) / 3.0f;
}

// A white square of one unit at (0, 2) and a dark grey one of two units at (0, -3), on black.
void BrightAndDarkSprites(Camera&) {
    testing::MakeSprite("bright", testing::SolidTexture("white", Color::white()), {0, 2, 0}, "Default", 0,
                        1.0f);
    testing::MakeSprite("dark", testing::SolidTexture("grey", {0.3f, 0.3f, 0.3f, 1}), {0, -3, 0}, "Default",
                        0, 2.0f);
}

// A 5-px checkerboard over the whole screen: any displacement of a few pixels shows.
void Checkerboard(Camera&) {
    auto board = std::make_shared<Texture2D>(kWidth / 5, kHeight / 5);
    for (int y = 0; y < board->height(); ++y) {
        for (int x = 0; x < board->width(); ++x) {
            board->SetPixel(x, y, (x + y) % 2 == 0 ? Color{0.9f, 0.8f, 0.1f, 1} : Color{0.1f, 0.2f, 0.7f, 1});
        }
    }
    board->filterMode = FilterMode::Point;
    testing::MakeSprite("board", board, {0, 0, 0}, "Background", 0, 7.2f);
}

// A ripple from the screen's centre whose ring has radius `radius` (screen heights) at the second
// frame's time, and a narrow band so that most of the picture lies clear of it.
WaterWaveEffect& AddRipple(GameObject& on, float radius) {
    auto& wave = on.AddComponent<WaterWaveEffect>();
    wave.shader = EffectShaders::Wave();
    wave.followPointer = false;
    wave.waveWidth = 0.05f;
    wave.waveLastTimeLeft = 10;  // full strength throughout
    wave.waveStartTime = 2.0f / 60.0f - radius / wave.waveSpeed;
    return wave;
}

class EffectPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GameWindow::DisplayAvailable() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
    }
};

TEST_F(EffectPixelTest, BloomBrightensAroundABrightSpriteAndLeavesDarkAreasDark) {
    const Frame plain = Render(BrightAndDarkSprites);
    const Frame bloomed = Render([](Camera& camera) {
        BrightAndDarkSprites(camera);
        camera.gameObject().AddComponent<BloomEffect>().shader = EffectShaders::Bloom();
    });
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(bloomed, nullptr);
    // The bright square covers pixels 78..102 across and 198..222 up.
    for (const int dx : {2, 4}) {
        SCOPED_TRACE(dx);
        EXPECT_LT(Luma(plain->GetPixel(102 + dx, 210)), 0.01f);
        EXPECT_GT(Luma(bloomed->GetPixel(102 + dx, 210)), 4.0f / 255) << "glow to the right";
        EXPECT_GT(Luma(bloomed->GetPixel(90, 222 + dx)), 4.0f / 255) << "glow above";
    }
    EXPECT_GT(Luma(bloomed->GetPixel(104, 210)), Luma(bloomed->GetPixel(110, 210))) << "fading outwards";
    EXPECT_NEAR(Luma(bloomed->GetPixel(90, 210)), 1.0f, 0.01f);
    // Dark grey lies under the threshold: unchanged. The background far from the bright square too.
    EXPECT_NEAR(Luma(bloomed->GetPixel(90, 85)), Luma(plain->GetPixel(90, 85)), 2.0f / 255);
    EXPECT_NEAR(Luma(bloomed->GetPixel(20, 300)), 0.0f, 1.0f / 255);
    EXPECT_NEAR(Luma(bloomed->GetPixel(160, 20)), 0.0f, 1.0f / 255);
}

// Shrinks the picture to a fifth each way and blows it up again, reading the small image with
// `filter`: a point read repeats each small texel over a 5 x 5 block, a bilinear read ramps.
class ShrinkAndGrow final : public Behaviour {
public:
    FilterMode filter = FilterMode::Bilinear;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        RenderTexture* small = RenderTexture::GetTemporary(source.width() / 5, source.height() / 5);
        Graphics::Blit(source, *small);
        small->filterMode = filter;
        Graphics::Blit(*small, destination);
        small->filterMode = FilterMode::Bilinear;
        RenderTexture::ReleaseTemporary(small);
    }
};

TEST_F(EffectPixelTest, ABlitReadsItsSourceWithTheSourcesFilterMode) {
    // Pairs of neighbours inside one 5-px block, across the edge of the bright square.
    auto stepsInsideBlocks = [](const Frame& frame) {
        int steps = 0;
        for (int x = 60; x < 120; ++x) {
            if (x % 5 != 4 &&
                std::fabs(Luma(frame->GetPixel(x, 210)) - Luma(frame->GetPixel(x + 1, 210))) > 0) {
                ++steps;
            }
        }
        return steps;
    };
    for (const FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
        SCOPED_TRACE(filter == FilterMode::Point ? "point" : "bilinear");
        const Frame frame = Render([&](Camera& camera) {
            BrightAndDarkSprites(camera);
            camera.gameObject().AddComponent<ShrinkAndGrow>().filter = filter;
        });
        ASSERT_NE(frame, nullptr);
        ASSERT_NEAR(Luma(frame->GetPixel(90, 210)), 1.0f, 0.01f);
        if (filter == FilterMode::Point) {
            EXPECT_EQ(stepsInsideBlocks(frame), 0);
        } else {
            EXPECT_GT(stepsInsideBlocks(frame), 4);
        }
    }
}

TEST_F(EffectPixelTest, BloomGlowsInTheHueOfWhatIsBright) {
    // A gold square past the red threshold only: its glow is gold too, not red.
    const Color gold{1.0f, 0.84f, 0.29f, 1};
    const Frame bloomed = Render([&](Camera& camera) {
        testing::MakeSprite("gold", testing::SolidTexture("gold", gold), {0, 2, 0}, "Default", 0, 1.0f);
        auto& bloom = camera.gameObject().AddComponent<BloomEffect>();
        bloom.shader = EffectShaders::Bloom();
        bloom.colorThreshold = {0.8f, 0.9f, 0.9f, 1};
        bloom.bloomFactor = 2.0f;
    });
    ASSERT_NE(bloomed, nullptr);
    const Color glow = bloomed->GetPixel(105, 210);  // 3 px right of the square, on black
    ASSERT_GT(glow.r, 8.0f / 255);
    EXPECT_NEAR(glow.g / glow.r, gold.g / gold.r, 0.15f);
    EXPECT_NEAR(glow.b / glow.r, gold.b / gold.r, 0.15f);
}

TEST_F(EffectPixelTest, AtAQuarterOfTheSizeASmallBrightSpotGlowsWhereverItLiesInItsBlock) {
    // A white 2 x 2 px spot stepped diagonally through the 4 x 4 px block of one working texel.
    // A single read at the texel's centre misses it at the last step. Spread over four blocks
    // there, it glows less than inside one, since the glow grows with the square of the brightness
    // a block keeps; but it glows.
    auto glowAround = [](int x0, int y0) {
        const Frame frame = Render([&](Camera& camera) {
            const float unit = 1.0f / 25;
            testing::MakeSprite(
                "spot", testing::SolidTexture("white", Color::white()),
                {(static_cast<float>(x0) + 1) * unit - 3.6f, (static_cast<float>(y0) + 1) * unit - 6.4f, 0},
                "Default", 0, 2 * unit);
            auto& bloom = camera.gameObject().AddComponent<BloomEffect>();
            bloom.shader = EffectShaders::Bloom();
            bloom.downSample = 2;
            // Everything glows, and the tint lifts the faint mean of a spot spread over four blocks
            // clear of the working image's 8-bit rounding.
            bloom.colorThreshold = {0, 0, 0, 1};
            bloom.bloomColor = {8, 8, 8, 1};
            bloom.bloomFactor = 2;
        });
        float sum = 0;
        for (int y = y0 - 14; y < y0 + 16; ++y) {
            for (int x = x0 - 14; x < x0 + 16; ++x) {
                const bool spot = x >= x0 && x < x0 + 2 && y >= y0 && y < y0 + 2;
                sum += spot ? 0 : Luma(frame->GetPixel(x, y));
            }
        }
        return sum;
    };
    std::vector<float> glow;
    for (int step = 0; step < 4; ++step) {
        glow.push_back(glowAround(88 + step, 200 + step));
    }
    const float most = *std::max_element(glow.begin(), glow.end());
    ASSERT_GT(most, 1.0f);
    for (int step = 0; step < 4; ++step) {
        EXPECT_GT(glow[static_cast<std::size_t>(step)], most / 8)
            << "step " << step << ": " << glow[static_cast<std::size_t>(step)] << " of " << most;
    }
}

TEST_F(EffectPixelTest, ARippleDisplacesPixelsNearItsRingAndNotFarFromIt) {
    const float radius = 0.25f;
    const Frame plain = Render(Checkerboard);
    const Frame rippled = Render([&](Camera& camera) {
        Checkerboard(camera);
        AddRipple(camera.gameObject(), radius);
    });
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(rippled, nullptr);
    int nearRing = 0, changedNearRing = 0, far = 0, changedFar = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Distance from the centre in screen heights, as the shader measures it.
            const float dx = (static_cast<float>(x) + 0.5f - kWidth / 2.0f) / kHeight;
            const float dy = (static_cast<float>(y) + 0.5f - kHeight / 2.0f) / kHeight;
            const float off = std::fabs(std::sqrt(dx * dx + dy * dy) - radius);
            const bool changed = plain->GetPixel(x, y) != rippled->GetPixel(x, y);
            if (off < 0.03f) {
                ++nearRing;
                changedNearRing += changed ? 1 : 0;
            } else if (off > 0.06f) {
                ++far;
                changedFar += changed ? 1 : 0;
            }
        }
    }
    ASSERT_GT(nearRing, 1000);
    EXPECT_GT(changedNearRing, nearRing / 5) << changedNearRing << " of " << nearRing << " near the ring";
    EXPECT_EQ(changedFar, 0) << "of " << far << " far from it";
}

// Applies two effects held elsewhere one after the other, through a temporary.
class TwoInTurn final : public Behaviour {
public:
    PostEffectBase* first = nullptr;
    PostEffectBase* second = nullptr;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        RenderTexture* between = RenderTexture::GetTemporary(source.width(), source.height());
        first->OnRenderImage(source, *between);
        second->OnRenderImage(*between, destination);
        RenderTexture::ReleaseTemporary(between);
    }
};

TEST_F(EffectPixelTest, AChainOfTwoEffectsEqualsTheTwoAppliedOneAfterTheOther) {
    auto scene = [](Camera& camera) {
        Checkerboard(camera);
        BrightAndDarkSprites(camera);
    };
    auto configure = [](BloomEffect& bloom) {
        bloom.shader = EffectShaders::Bloom();
        bloom.samplerScale = 2;
        bloom.colorThreshold = {0.4f, 0.4f, 0.4f, 1};
    };
    const Frame chained = Render([&](Camera& camera) {
        scene(camera);
        configure(camera.gameObject().AddComponent<BloomEffect>());
        AddRipple(camera.gameObject(), 0.2f);
    });
    const Frame inTurn = Render([&](Camera& camera) {
        scene(camera);
        GameObject& holder = GameObject::Create("held effects");
        auto& bloom = holder.AddComponent<BloomEffect>();
        configure(bloom);
        auto& both = camera.gameObject().AddComponent<TwoInTurn>();
        both.first = &bloom;
        both.second = &AddRipple(holder, 0.2f);
    });
    const Frame bloomOnly = Render([&](Camera& camera) {
        scene(camera);
        configure(camera.gameObject().AddComponent<BloomEffect>());
    });
    ASSERT_NE(chained, nullptr);
    ASSERT_NE(inTurn, nullptr);
    EXPECT_EQ(chained->pixels(), inTurn->pixels());
    EXPECT_NE(chained->pixels(), bloomOnly->pixels()) << "the second effect did something";
}

TEST_F(EffectPixelTest, AShaderTheDeviceCannotBuildIsLoggedOnceAndThePictureStaysAsItWas) {
    LogCapture log;
    const auto broken = std::make_shared<const Shader>(
        "Broken", std::vector<std::string>{"#version 300 es\nprecision mediump float;\nout vec4 c;\n"
                                           "void main() { c = vec4(undeclared, 1.0); }\n"});
    BloomEffect* effect = nullptr;
    const Frame plain = Render(BrightAndDarkSprites, 4);
    const Frame withBroken = Render(
        [&](Camera& camera) {
            BrightAndDarkSprites(camera);
            effect = &camera.gameObject().AddComponent<BloomEffect>();
            effect->shader = broken;
        },
        4);
    ASSERT_NE(withBroken, nullptr);
    EXPECT_EQ(withBroken->pixels(), plain->pixels());
    std::size_t reports = 0;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error && line.message.find("Broken") != std::string::npos) {
            ++reports;
            EXPECT_NE(line.message.find("undeclared"), std::string::npos)
                << "the compiler's message: " << line.message;
        }
    }
    EXPECT_EQ(reports, 1u) << "four frames, one report";
}

}  // namespace
}  // namespace canopy
