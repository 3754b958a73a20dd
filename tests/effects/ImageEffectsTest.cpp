// The image effects on the recording device: when a material exists, the passes each effect draws
// and the properties it hands them, the bloom's working size, and the ripple properties over time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "effects/BloomEffect.h"
#include "effects/EffectShaders.h"
#include "effects/FullScreenWaveEffect.h"
#include "effects/WaterWaveEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "testing/EngineFixture.h"
#include "util/RandomHelper.h"

namespace canopy {
namespace {

// Gives each test a 720 x 1280 screen and an object carrying the main camera, to which the effects
// are added. Tests change fields, run frames with Tick, then read what the device recorded.
// Nothing is compared as pixels: a pass counts as drawn when its blit shows up in the records.
class ImageEffectsTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size is chosen so that fractions come out exactly: pixel 540 of 720 is 0.75 and
        // pixel 320 of 1280 is 0.25, and halving three times still gives the whole size 90 x 160.
        Screen::SetSize(720, 1280);
        GameObject& go = GameObject::Create(Camera::kMainCameraName);
        camera_ = &go.AddComponent<Camera>();
    }
    NullDevice& device() { return engine().GetSystem<RenderSystem>().nullDevice(); }
    GameObject& cameraObject() { return camera_->gameObject(); }
    // The blits of the last frame that went through a material (plain copies left out).
    std::vector<NullDevice::BlitRecord> MaterialBlits() {
        // Copied out in drawing order, so a caller can index the result as the sequence of passes.
        std::vector<NullDevice::BlitRecord> out;
        for (const auto& b : device().blits()) {
            if (b.material) {
                out.push_back(b);
            }
        }
        return out;
    }
    Camera* camera_ = nullptr;
};

TEST_F(ImageEffectsTest, WithoutAShaderNothingIsDrawnAndTheMaterialIsTriedAgainEachFrame) {
    // Each effect type, first with no shader, then with one the device refuses.
    struct Case {
        const char* name;
        // A plain function pointer, which the captureless lambdas below convert to. It also serves
        // as the identity of the effect type when the matching shader is picked further down.
        PostEffectBase* (*add)(GameObject&);
    };
    const Case cases[] = {
        {"bloom", [](GameObject& g) -> PostEffectBase* { return &g.AddComponent<BloomEffect>(); }},
        {"full-screen wave",
         [](GameObject& g) -> PostEffectBase* { return &g.AddComponent<FullScreenWaveEffect>(); }},
        {"water wave", [](GameObject& g) -> PostEffectBase* { return &g.AddComponent<WaterWaveEffect>(); }},
    };
    // The device refuses by name, so this has to be the name the shader below is built with.
    device().RejectShader("Refused");
    const auto refused =
        std::make_shared<const Shader>("Refused", std::vector<std::string>{"void main() {}"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostEffectBase* effect = c.add(cameraObject());
        // The shader has not been set yet at this point, so this frame shows the effect with
        // nothing to build a material from.
        Tick();
        EXPECT_EQ(effect->_Material(), nullptr);
        EXPECT_TRUE(MaterialBlits().empty());
        // The world still reaches the screen: one plain copy into it.
        ASSERT_EQ(device().blits().size(), 1u);
        EXPECT_EQ(device().blits()[0].destination, 0u);

        effect->shader = refused;
        // The counter runs on across frames and cases, hence the difference. It is compared before
        // _Material() is called below, since that call can build a material by itself and might
        // ask the device again.
        const int before = device().shaderQueries();
        Tick(3);
        EXPECT_EQ(device().shaderQueries() - before, 3) << "asked again every frame";
        EXPECT_EQ(effect->_Material(), nullptr);
        EXPECT_TRUE(MaterialBlits().empty());

        // A shader the device takes gives a run-time material, the same one from then on.
        effect->shader = c.add == cases[0].add ? EffectShaders::Bloom() : EffectShaders::Wave();
        // No frame runs between setting the shader and this call, so the refused attempts must not
        // be remembered against the new shader, and the material has to be made on demand.
        Material* material = effect->_Material();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->hideFlags, HideFlags::DontSave);
        EXPECT_EQ(material->shaderProgram(), effect->shader);
        Tick();
        EXPECT_EQ(effect->_Material(), material);
        EXPECT_FALSE(MaterialBlits().empty());
        // Removed at once, so that the next case has the camera to itself. An effect left behind
        // would add its own blits and break the count of one plain copy.
        Object::DestroyImmediate(effect);
    }
}

// Runs one bloom component through several working sizes and follows its textures from blit to
// blit by their ids. The values set here differ from each other, so a property handed to the wrong
// name or the wrong pass shows up.
TEST_F(ImageEffectsTest, BloomDrawsThresholdTwoBlursAndCombineAtTheWorkingSize) {
    auto& bloom = cameraObject().AddComponent<BloomEffect>();
    bloom.shader = EffectShaders::Bloom();
    // Comes back as the length of the blur offsets below: (0, 3) for the first blur and (3, 0) for
    // the second.
    bloom.samplerScale = 3;
    bloom.colorThreshold = {0.6f, 0.7f, 0.8f, 1};
    bloom.bloomColor = {1, 0.5f, 0.25f, 1};
    bloom.bloomFactor = 0.75f;
    // At a quarter of the size or less, the threshold reads a box spreading with the working texel.
    struct Case {
        // The screen is divided by 2 to the power of downSample: 2 gives 720 / 4 = 180 by 1280 / 4
        // = 320. With 10 the divisor is 1024, which would leave 0 texels across, so the width is
        // held at 1.
        int downSample, w, h;
        int thresholdPass;
        // A quarter of the divisor: 4 / 4 = 1, 8 / 4 = 2, 1024 / 4 = 256. The 0 in the first case
        // is only a filler, as pass 0 is not checked for it.
        float boxSpread;
    };
    for (const Case c : {Case{1, 360, 640, 0, 0}, Case{2, 180, 320, 3, 1}, Case{3, 90, 160, 3, 2},
                         Case{10, 1, 1, 3, 256}}) {  // never below one texel
        SCOPED_TRACE(c.downSample);
        bloom.downSample = c.downSample;
        Tick();
        const auto& blits = device().blits();
        // Fatal on a mismatch, because the records are indexed up to 3 below.
        ASSERT_EQ(blits.size(), 4u);
        // The threshold reads the source into B at the working size; then B -> A, A -> B, and the
        // source with B -> screen.
        const std::uint64_t source = blits[0].source, b = blits[0].destination, a = blits[1].destination;
        // The first three blits stay at the working size; the fourth goes to the screen and is
        // checked on its own.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(blits[static_cast<std::size_t>(i)].destinationWidth, c.w);
            EXPECT_EQ(blits[static_cast<std::size_t>(i)].destinationHeight, c.h);
        }
        // Each pass needs a target other than the texture it reads, which is why the blurs go back
        // and forth between two textures.
        EXPECT_NE(a, b);
        EXPECT_NE(source, b);
        EXPECT_EQ(blits[0].pass, c.thresholdPass);
        if (c.thresholdPass != 0) {
            EXPECT_FLOAT_EQ(blits[0].material->GetFloat("_boxSpread"), c.boxSpread);
        }
        EXPECT_EQ(blits[0].material->GetVector("_colorThreshold"), (Vector4{0.6f, 0.7f, 0.8f, 1}));
        EXPECT_EQ(blits[1].source, b);
        EXPECT_EQ(blits[1].pass, 1);
        // The next blit expects other offsets under the same name, so a record has to hold the
        // properties as they stood when its blit was made, not as the frame left them.
        EXPECT_EQ(blits[1].material->GetVector("_offsets"), (Vector4{0, 3, 0, 0}));
        EXPECT_EQ(blits[2].source, a);
        // After two blurs the result is back in B, and that is the texture the last pass must get
        // as _BlurTex. Adding or dropping one blur would leave it in A.
        EXPECT_EQ(blits[2].destination, b);
        EXPECT_EQ(blits[2].pass, 1);
        EXPECT_EQ(blits[2].material->GetVector("_offsets"), (Vector4{3, 0, 0, 0}));
        EXPECT_EQ(blits[3].source, source);
        EXPECT_EQ(blits[3].destination, 0u) << "the screen";
        EXPECT_EQ(blits[3].destinationWidth, 720);
        EXPECT_EQ(blits[3].pass, 2);
        EXPECT_EQ(blits[3].material->GetRenderTextureId("_BlurTex"), b);
        EXPECT_EQ(blits[3].material->GetVector("_bloomColor"), (Vector4{1, 0.5f, 0.25f, 1}));
        EXPECT_FLOAT_EQ(blits[3].material->GetFloat("_bloomFactor"), 0.75f);
        EXPECT_EQ(RenderTexture::activeTemporaryCount(), 0u) << "A, B and the camera image are given back";
        // The passes choose how they read A, B and the picture; the pool gets them back as they came.
        std::vector<RenderTexture*> pooled;
        // Asks for the sizes of A, B and the camera image. The three are held together until the
        // loop below; releasing each one right after its check could hand out the same texture for
        // both requests of the working size.
        for (const auto& [w, h] : {std::pair{c.w, c.h}, std::pair{c.w, c.h}, std::pair{720, 1280}}) {
            pooled.push_back(RenderTexture::GetTemporary(w, h));
            EXPECT_EQ(pooled.back()->filterMode, FilterMode::Bilinear) << w << " x " << h;
        }
        for (RenderTexture* texture : pooled) {
            RenderTexture::ReleaseTemporary(texture);
        }
    }
    // A shader without the box pass keeps what is bright with pass 0 at any size.
    bloom.SetEnabled(false);
    const Shader& full = *EffectShaders::Bloom();
    auto& threePasses = cameraObject().AddComponent<BloomEffect>();
    // Passes 0 to 2 are copied and pass 3, the box threshold, is left out.
    threePasses.shader = std::make_shared<const Shader>(
        "Three", std::vector<std::string>{full.pass(0), full.pass(1), full.pass(2)});
    // With the full shader this size chose pass 3, as the table above shows. Here the choice must
    // fall back to pass 0 while the working size stays a quarter.
    threePasses.downSample = 2;
    Tick();
    ASSERT_EQ(device().blits().size(), 4u);
    EXPECT_EQ(device().blits()[0].pass, 0);
    EXPECT_EQ(device().blits()[0].destinationWidth, 180);
    EXPECT_EQ(device().blits()[0].material->GetVector("_colorThreshold"), (Vector4{0.5f, 0.5f, 0.5f, 1}))
        << "the default grey";
}

// Takes one bloom through three states and looks at the frame's clear colour, which is empty when
// the screen was not cleared. The clear can be left out only when a later blit overwrites the
// whole screen.
TEST_F(ImageEffectsTest, TheScreenIsClearedOnlyWhenNoImageEffectDrawsAllOfIt) {
    // Different from black, so that clearing for a camera can be told from the clear without one
    // at the end.
    const Color background{0.1f, 0.2f, 0.3f, 1};
    camera_->SetBackgroundColor(background);
    auto& bloom = cameraObject().AddComponent<BloomEffect>();
    device().RejectShader("Refused");
    const auto refused =
        std::make_shared<const Shader>("Refused", std::vector<std::string>{"void main() {}"});
    // Each state of the effect, and whether its chain ends in a blit over the whole screen.
    struct Case {
        const char* name;
        bool enabled;
        std::shared_ptr<const Shader> shader;
        // A refused shader still counts as covering, because the effect then passes the picture on
        // with a plain copy. A disabled effect makes no blit, so the screen needs its clear.
        bool chainCoversScreen;
    };
    const Case cases[] = {
        {"bloom", true, EffectShaders::Bloom(), true},
        {"bloom without a shader the device builds: the plain copy", true, refused, true},
        {"bloom disabled", false, EffectShaders::Bloom(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bloom.shader = c.shader;
        bloom.SetEnabled(c.enabled);
        Tick();
        if (c.chainCoversScreen) {
            EXPECT_FALSE(device().clearColor().has_value());
            ASSERT_FALSE(device().blits().empty());
            EXPECT_EQ(device().blits().back().destination, 0u) << "the screen";
        } else {
            EXPECT_EQ(device().clearColor(), std::optional<Color>(background));
            EXPECT_TRUE(device().blits().empty());
        }
    }
    // Only the camera component goes; its object and the bloom stay, yet without a camera the
    // frame falls back to a black clear.
    Object::DestroyImmediate(camera_);
    Tick();
    EXPECT_EQ(device().clearColor(), std::optional<Color>(Color::black())) << "no camera";
}

// Holds a pointer for five frames, moving it after the first, then follows the ripple for 24
// frames after release and finally presses again.
TEST_F(ImageEffectsTest, WaterWaveFollowsAHeldTouchThenGrowsAndFadesAfterRelease) {
    auto& wave = cameraObject().AddComponent<WaterWaveEffect>();
    wave.shader = EffectShaders::Wave();
    // A power of two, so k * dt is exact in a float and the times compared below carry no rounding
    // of their own.
    constexpr float dt = 1.0f / 32.0f;
    // Returns a copy of the material of the frame's single effect blit. It uses EXPECT and an
    // empty Material because the ASSERT macros return without a value and cannot be used in a
    // lambda that returns one.
    auto props = [&]() -> Material {
        const auto blits = MaterialBlits();
        EXPECT_EQ(blits.size(), 1u);
        return blits.empty() ? Material() : *blits[0].material;
    };
    Input::InjectPointerDown({360, 640});
    Tick(1, dt);
    Input::InjectPointerMove({540, 320});
    Tick(4, dt);
    Material held = props();
    // The position is the pointer in fractions of the screen: 540 / 720 = 0.75 and 320 / 1280 =
    // 0.25. It is the place moved to, not the place first pressed.
    EXPECT_EQ(held.GetVector("_startPos"), (Vector4{0.75f, 0.25f, 0, 0}));
    EXPECT_FLOAT_EQ(held.GetFloat("_curWaveDis"), 0) << "restarted under the finger every frame";
    EXPECT_FLOAT_EQ(held.GetFloat("_totalFactor"), 1);
    EXPECT_FLOAT_EQ(held.GetFloat("_distanceFactor"), 60);
    EXPECT_FLOAT_EQ(held.GetFloat("_timeFactor"), -30);
    EXPECT_FLOAT_EQ(held.GetFloat("_waveWidth"), 0.3f);

    Input::InjectPointerUp({540, 320});
    float previous = 1;
    // 24 frames are 0.75 s, well past the end of the fade at 0.4 s.
    for (int k = 1; k <= 24; ++k) {
        Tick(1, dt);
        const Material m = props();
        const float t = static_cast<float>(k) * dt;  // seconds since the last frame of the hold
        SCOPED_TRACE(t);
        EXPECT_NEAR(m.GetFloat("_curWaveDis"), 0.3f * t, 1e-5f);
        EXPECT_EQ(m.GetVector("_startPos"), (Vector4{0.75f, 0.25f, 0, 0}));
        const float total = m.GetFloat("_totalFactor");
        // The limits sit between frames: frame 9 is at 0.281 s and frame 10 at 0.3125 s, frame 14
        // at 0.4375 s and frame 15 at 0.469 s. No frame is judged right on the edge of the fade.
        if (t < 0.29f) {
            EXPECT_FLOAT_EQ(total, 1) << "full strength for 0.3 s";
        } else if (t > 0.44f) {
            EXPECT_FLOAT_EQ(total, 0) << "gone 0.1 s later, and stays gone";
        } else if (previous < 1 && total > 0) {
            EXPECT_NEAR(previous - total, dt / 0.1f, 1e-4f) << "a straight fall over 0.1 s";
        }
        previous = total;
    }

    // A touch at the middle of the screen starts a new ripple there at full strength.
    Input::InjectPointerDown({360, 640});
    Tick(1, dt);
    EXPECT_EQ(props().GetVector("_startPos"), (Vector4{0.5f, 0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(props().GetFloat("_totalFactor"), 1);
}

TEST_F(ImageEffectsTest, WaterWaveWithoutPointerFollowingIgnoresTouches) {
    auto& wave = cameraObject().AddComponent<WaterWaveEffect>();
    // With following on, the press at (100, 100) would move the start to about (0.14, 0.08); here
    // it has to stay in the middle.
    wave.followPointer = false;
    Input::InjectPointerDown({100, 100});
    Tick(2);
    EXPECT_EQ(wave.startPos, (Vector4{0.5f, 0.5f, 0, 0}));
    // Takes pixels and stores fractions: 180 / 720 = 0.25 and 960 / 1280 = 0.75. Calling it by
    // hand still works with following off, and stamps the current time as the start.
    wave.WaveStart(180, 960);
    EXPECT_EQ(wave.startPos, (Vector4{0.25f, 0.75f, 0, 0}));
    EXPECT_FLOAT_EQ(wave.waveStartTime, Time::time);
}

TEST_F(ImageEffectsTest, FullScreenWaveStartsRipplesAtRandomPointsEveryOneToTwoSeconds) {
    // Fixes the random sequence, so the number of ripples and their spacing are the same on each
    // run.
    RandomHelper::SetSeed(5);
    auto& wave = cameraObject().AddComponent<FullScreenWaveEffect>();
    wave.shader = EffectShaders::Wave();
    std::vector<float> starts;
    float last = wave.waveStartTime;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Tick();
        // A new ripple is noticed by its changed start time. The time of the component before its
        // first frame is the value compared against first.
        if (wave.waveStartTime != last) {
            last = wave.waveStartTime;
            starts.push_back(last);
            EXPECT_GE(wave.startPos.x, 0.3f);
            EXPECT_LT(wave.startPos.x, 0.7f);
            EXPECT_GE(wave.startPos.y, 0.3f);
            EXPECT_LT(wave.startPos.y, 0.7f);
            EXPECT_EQ(wave.startPos.z, 0);
        }
        const auto blits = MaterialBlits();
        ASSERT_EQ(blits.size(), 1u);
        // The radius comes from the time since the ripple's start, at 0.3 a second, rather than
        // being added up per frame. It therefore drops back by itself when waveStartTime moves on.
        EXPECT_NEAR(blits[0].material->GetFloat("_curWaveDis"), (Time::time - wave.waveStartTime) * 0.3f,
                    1e-5f);
        if (starts.empty()) {
            EXPECT_NEAR(blits[0].material->GetFloat("_curWaveDis"), Time::time * 0.3f, 1e-5f)
                << "before the first ripple the radius grows from time 0";
        }
        EXPECT_EQ(blits[0].material->GetVector("_startPos"), wave.startPos);
    }
    // Twelve seconds with one to two seconds between starts give roughly six to twelve ripples.
    ASSERT_GE(starts.size(), 6u);
    EXPECT_LE(starts.size(), 12u);
    float previous = 0;
    bool different = false;
    for (float s : starts) {
        EXPECT_GE(s - previous, 1.0f - 1e-3f);
        // A ripple can only start on a frame, so an interval drawn just under 2 s may run up to
        // one frame over. The extra 0.001 covers rounding in the summed time.
        EXPECT_LT(s - previous, 2.0f + 1.0f / 60 + 1e-3f);
        // starts[0] doubles as the first interval, because previous begins at 0. The first round
        // compares it with itself, so a difference can only come from a later interval.
        different = different || std::fabs((s - previous) - (starts[0])) > 0.05f;
        previous = s;
    }
    EXPECT_TRUE(different) << "the intervals are drawn, not fixed";

    wave.WaveStart(360, 640);
    EXPECT_EQ(wave.startPos, (Vector4{0.5f, 0.5f, 0, 0}));
}

TEST_F(ImageEffectsTest, ForgottenTemporariesComeBackAtTheFrameEndAndIdleOnesAreDropped) {
    // Never released by the test, so the end of the frame has to take it back.
    RenderTexture* kept = RenderTexture::GetTemporary(33, 17);
    // Saved now, because the texture may no longer exist when the device's list is searched at the
    // end.
    const std::uint64_t id = kept->id();
    Tick();
    EXPECT_EQ(RenderTexture::activeTemporaryCount(), 0u);
    // This request takes the texture out again, and it too is left for the next frame end to
    // return.
    EXPECT_EQ(RenderTexture::GetTemporary(33, 17), kept) << "reused";
    // The extra frames leave room for the texture to return to the pool before its idle frames are
    // counted.
    Tick(RenderTexture::kIdleFramesKept + 2);
    const auto& released = device().releasedTargets();
    EXPECT_NE(std::find(released.begin(), released.end(), id), released.end());
}

}  // namespace
}  // namespace canopy
