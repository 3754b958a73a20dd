// The camera's image-effect chain on the recording device: who takes part, where the world is
// drawn, and what reaches the screen.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "testing/EngineFixture.h"
#include "testing/RenderFixtures.h"

namespace canopy {
namespace {

// Overrides nothing, so the chain has to tell a behaviour with its own OnRenderImage from one
// without it.
class NotAnEffect final : public Behaviour {};

// Notes the ids of the two images it is handed, so a test can follow how one effect's output
// becomes the next one's input. With writes set to false it leaves the destination untouched,
// which the chain has to make up for.
class CopyEffect final : public Behaviour {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        // The ids are noted before the check on writes, so an effect that draws nothing still
        // shows which images it was given.
        sources.push_back(source.id());
        destinations.push_back(destination.id());
        if (writes) {
            Graphics::Blit(source, destination);
        }
    }
    bool writes = true;
    std::vector<std::uint64_t> sources, destinations;
};

class ImageEffectChainTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera_ = &testing::MakeMainCamera();
        testing::MakeSprite("s", testing::SolidTexture("red", Color::red()), {0, 0, 0});
    }
    NullDevice& device() { return engine().GetSystem<RenderSystem>().nullDevice(); }
    Camera* camera_ = nullptr;
};

TEST_F(ImageEffectChainTest, WithoutEffectsTheWorldIsDrawnStraightToTheScreen) {
    camera_->gameObject().AddComponent<NotAnEffect>();
    // Two frames are ticked but one draw is expected below: the device's lists cover the latest
    // frame and do not add up over frames.
    Tick(2);
    EXPECT_TRUE(device().blits().empty()) << "a behaviour without the step is left out";
    ASSERT_EQ(device().draws().size(), 1u);
    // Target 0 is the screen; an image has a non-zero id.
    EXPECT_EQ(device().draws()[0].target, 0u);
}

TEST_F(ImageEffectChainTest, EachEffectReadsThePreviousImageAndTheLastWritesTheScreen) {
    // Effects run in the order they were added, so the order of these four lines is what the
    // checks below rely on.
    auto& first = camera_->gameObject().AddComponent<CopyEffect>();
    auto& idle = camera_->gameObject().AddComponent<CopyEffect>();
    auto& last = camera_->gameObject().AddComponent<CopyEffect>();
    auto& off = camera_->gameObject().AddComponent<CopyEffect>();
    off.SetEnabled(false);
    idle.writes = false;
    Tick();
    ASSERT_EQ(device().draws().size(), 1u);
    const std::uint64_t world = device().draws()[0].target;
    EXPECT_NE(world, 0u) << "drawn into the camera's image";
    ASSERT_EQ(first.sources.size(), 1u);
    EXPECT_EQ(first.sources[0], world);
    EXPECT_EQ(idle.sources[0], first.destinations[0]);
    EXPECT_EQ(last.sources[0], idle.destinations[0]);
    EXPECT_TRUE(off.sources.empty());
    // first's copy, the pass-through for the effect that wrote nothing, last's copy to the screen.
    const auto& blits = device().blits();
    ASSERT_EQ(blits.size(), 3u);
    EXPECT_EQ(blits[1].source, first.destinations[0]);
    EXPECT_EQ(blits[1].destination, idle.destinations[0]);
    EXPECT_EQ(blits[2].destination, 0u);
    // The images passed between the effects are temporaries, and they must have been given back by
    // the end of the frame.
    EXPECT_EQ(RenderTexture::activeTemporaryCount(), 0u);
}

// Effects added, switched or removed between frames take part from the next frame on.
TEST_F(ImageEffectChainTest, ChangesToTheEffectsShowInTheNextFrame) {
    GameObject& object = camera_->gameObject();
    // Both pointers start null and are filled in by the steps below. The lambdas capture them by
    // reference, so a later step sees what an earlier one created.
    CopyEffect* effect = nullptr;
    CopyEffect* second = nullptr;
    auto frame = [&] {
        Tick();
        return device().blits().size();  // one copy per effect that ran
    };
    ASSERT_EQ(frame(), 0u);
    // The steps build on one another, so their order matters: the count of copies goes 0, 1, 2, 1,
    // 2, 1. The last step destroys the second effect, so no step that uses it may follow.
    const struct {
        const char* change;
        std::function<void()> make;
        std::size_t blits;
    } steps[] = {
        {"an effect added", [&] { effect = &object.AddComponent<CopyEffect>(); }, 1},
        {"a second one added", [&] { second = &object.AddComponent<CopyEffect>(); }, 2},
        {"the first disabled", [&] { effect->SetEnabled(false); }, 1},
        {"the first enabled again", [&] { effect->SetEnabled(true); }, 2},
        {"the second removed", [&] { Object::DestroyImmediate(second); }, 1},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_EQ(frame(), step.blits) << step.change;
    }
}

}  // namespace
}  // namespace canopy
