#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SlotRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

class ArmatureComponentTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& factory = SkeletonFactory::Shared();
        // The factory is shared by the whole process, so data left by an earlier test could
        // otherwise answer a lookup by name here.
        factory.Clear();
        factory.ParseSkeletonData(testing::kRigJson);
        factory.ParseAtlasData(testing::kRigAtlas, "rig", "Test/rig", 1, std::make_shared<Texture2D>(64, 32));
        GameObject::Create(Camera::kMainCameraName).AddComponent<Camera>();
    }
    void TearDown() override {
        SkeletonFactory::Shared().Clear();
        EngineTest::TearDown();
    }
    const std::vector<NullDevice::DrawRecord>& Draws() {
        return engine().GetSystem<RenderSystem>().nullDevice().draws();
    }
    // Centre of the quad `quad` of a draw record's vertices.
    static Vector2 Centre(const NullDevice::DrawRecord& d, std::size_t quad) {
        // Quads lie one after another with four vertices apiece, so quad 1 reads vertices 4 to 7.
        // Weighting each corner by 0.25 gives their mean, which stays the centre whatever the
        // corner order, flip or rotation.
        Vector2 c;
        for (std::size_t i = 0; i < 4; ++i) {
            c += Vector2(d.vertices[quad * 4 + i].x, d.vertices[quad * 4 + i].y) * 0.25f;
        }
        return c;
    }
};

TEST_F(ArmatureComponentTest, DrawsSlotsInOrderAtTheObjectWithOneChildPerSlot) {
    ArmatureComponent* display = SkeletonFactory::Shared().BuildArmatureComponent("rig");
    ASSERT_NE(display, nullptr);
    GameObject& object = display->gameObject();
    object.transform().SetPosition({2, 1, 0});
    display->SetSortingLayerName("Effect");
    Tick();

    ASSERT_EQ(object.children().size(), 2u);
    EXPECT_EQ(object.children()[0]->name, "body");
    EXPECT_EQ(object.children()[1]->name, "hand");
    // Slots merge into one record while they share texture and material, which is why the two
    // slots are told apart by quad index and not by record.
    ASSERT_EQ(Draws().size(), 1u);  // one atlas, one group: one draw call
    const auto& d = Draws()[0];
    ASSERT_EQ(d.quadCount, 2u);
    EXPECT_EQ(d.sortingLayer, SortingLayer::RequireLayer("Effect"));
    // Body (20 px above the root) first, then the fist 1.6 units to the right.
    EXPECT_NEAR(Centre(d, 0).x, 2.0f, 1e-4f);
    // The object stands at y = 1 and 20 px at 0.01 units per pixel adds 0.2, giving 1.2. The fist
    // is at 2 + 1.6 = 3.6.
    EXPECT_NEAR(Centre(d, 0).y, 1.2f, 1e-4f);
    EXPECT_NEAR(Centre(d, 1).x, 3.6f, 1e-4f);

    display->SetFlipX(true);
    Tick();
    // The flip mirrors about the object and not the world origin: 2 - 1.6 = 0.4. The record is
    // fetched anew because d refers to the frame before the flip.
    EXPECT_NEAR(Centre(Draws()[0], 1).x, 0.4f, 1e-4f);
}

TEST_F(ArmatureComponentTest, EachSlotDrawsWithItsOwnRenderersMaterial) {
    ArmatureComponent* display = SkeletonFactory::Shared().BuildArmatureComponent("rig");
    auto* hand = display->gameObject().children()[1]->GetComponent<SlotRenderer>();
    auto* body = display->gameObject().children()[0]->GetComponent<SlotRenderer>();
    // Asking for material() gives this renderer a material of its own, so later edits do not reach
    // the body. That alone splits the batch, as the draw count below shows.
    Material& own = hand->material();
    own.SetFloat("_Flash", 1);
    Tick();
    ASSERT_EQ(Draws().size(), 2u);  // the group keeps body then hand, now on two materials
    // A renderer without a shared material is expected to draw with the default sprite material,
    // so the expected pointer has to cover both cases.
    const Material* bodyMaterial =
        body->sharedMaterial() ? body->sharedMaterial().get() : Material::defaultSprite().get();
    EXPECT_EQ(Draws()[0].material, bodyMaterial);
    EXPECT_EQ(Draws()[1].material, &own);
    EXPECT_NE(body->sharedMaterial().get(), &own);
}

TEST_F(ArmatureComponentTest, SlotMaterialsFollowRenderersThatComeAndGoBetweenFrames) {
    ArmatureComponent* display = SkeletonFactory::Shared().BuildArmatureComponent("rig");
    GameObject& handObject = *display->gameObject().children()[1];
    auto* hand = handObject.GetComponent<SlotRenderer>();
    const Material* plain = Material::defaultSprite().get();
    Material& first = hand->material();
    Tick();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[1].material, &first);

    // A new material on the same renderer, the hierarchy untouched.
    auto second = std::make_shared<Material>(*Material::defaultSprite());
    hand->SetSharedMaterial(second);
    Tick();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[1].material, second.get());

    // The renderer goes: the slot falls back to the display's material.
    Object::DestroyImmediate(hand);
    Tick();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].material, plain);
    EXPECT_EQ(Draws()[0].quadCount, 2u);

    // A renderer added on another child for the same slot takes it over.
    GameObject& extra = GameObject::Create("hand-again", &display->transform());
    auto& again = extra.AddComponent<SlotRenderer>();
    // Bind ties the renderer to a slot by index, 0 being the body and 1 the hand. The child's name
    // plays no part, so "hand-again" can serve the hand slot.
    again.Bind(*display, 1);
    Material& third = again.material();
    Tick();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].material, plain);
    EXPECT_EQ(Draws()[1].material, &third);
}

TEST_F(ArmatureComponentTest, AdvancesInTheAnimationStepAndDeliversCompleteThere) {
    ArmatureComponent* display = SkeletonFactory::Shared().BuildArmatureComponent("rig");
    int completes = 0;
    display->armature()->AddEventListener(
        EventObject::kComplete, ArmatureListener::FromLambda([&](const EventObject&) { ++completes; }));
    display->animation().Play("once");
    // At 20 frames for 0.33 s the clip is still running, so the arm has moved but no completion
    // has arrived. After 40 frames, about 0.67 s, it has ended and the listener has been called
    // exactly once.
    Tick(20);  // 0.33 s
    EXPECT_EQ(completes, 0);
    EXPECT_GT(display->armature()->GetBone("arm")->animationPose().x, 0.3f);
    Tick(20);
    EXPECT_EQ(completes, 1);
    display->SetEnabled(false);
    display->animation().Play("once");
    // Sixty frames are more than the forty that were enough to finish the clip before, so an
    // unchanged count shows that time stood still and not that the wait was too short.
    Tick(60);
    EXPECT_EQ(completes, 1);  // a disabled display does not advance
}

TEST_F(ArmatureComponentTest, DisposingReleasesTheDisplayObjectOrOnlyTheSlots) {
    ArmatureComponent* whole = SkeletonFactory::Shared().BuildArmatureComponent("rig");
    // The Ref compares equal to null once its object is destroyed, so it can be tested after the
    // Tick, when the raw component pointer must no longer be used.
    const Ref<GameObject> wholeObject(whole->gameObject());
    whole->Dispose(true);
    // Dispose ends the armature at once, but the component can still be read here because its
    // object only goes away during the following Tick.
    EXPECT_TRUE(whole->armature()->disposed());
    Tick();
    EXPECT_EQ(wholeObject, nullptr);

    ArmatureComponent* kept = SkeletonFactory::Shared().BuildArmatureComponent("rig");
    const Ref<GameObject> keptObject(kept->gameObject());
    // With false the game object survives and may be reused by its owner, while the slot children
    // and their drawing are gone by the next frame.
    kept->Dispose(false);
    Tick();
    ASSERT_NE(keptObject, nullptr);
    EXPECT_TRUE(keptObject->children().empty());
    EXPECT_TRUE(Draws().empty());
}

TEST_F(ArmatureComponentTest, CopiesGetTheirOwnArmatureWithTheSameLooks) {
    ArmatureComponent* original = SkeletonFactory::Shared().BuildArmatureComponent("rig");
    // Both changes are made before copying, so the copy has to take over the current state and not
    // the rig's setup: display index 1 is "body_2", where a fresh armature shows "body_1".
    original->armature()->GetSlot("body")->SetDisplayIndex(1);
    original->SetFlipX(true);
    GameObject& copy = Object::Instantiate(original->gameObject());
    auto* display = copy.GetComponent<ArmatureComponent>();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->armature(), original->armature());
    EXPECT_EQ(display->armature()->GetSlot("body")->display()->name, "body_2");
    EXPECT_TRUE(display->flipX());
    for (const auto& child : copy.children()) {
        // A cloned slot renderer that still pointed at the original would take its slot from the
        // wrong armature, so every child must name the copy's component as owner.
        EXPECT_EQ(child->GetComponent<SlotRenderer>()->owner(), display) << child->name;
    }
    display->animation().Play("swing");
    Tick(30);
    // Playing on the copy turns only the copy's arm. The original staying at exactly 0 shows that
    // the two share no pose state.
    EXPECT_GT(display->armature()->GetBone("arm")->animationPose().rotation, 0.5f);
    EXPECT_EQ(original->armature()->GetBone("arm")->animationPose().rotation, 0.0f);
}

// What the display keeps of a slot's look between frames (its image, its place on the bone) follows
// every way the look can change, a look replaced at the index already shown and a copy made after
// that included.
TEST_F(ArmatureComponentTest, ALookChangedBetweenFramesDrawsTheNewImageInItsNewPlace) {
    struct Case {
        const char* name;
        ArmatureComponent* (*change)(ArmatureComponent& display, const DisplayData& look);
    };
    const Case cases[] = {
        {"replaced at the index shown",
         [](ArmatureComponent& d, const DisplayData& look) {
             d.armature()->GetSlot("body")->ReplaceDisplay(look, 0);
             return &d;
         }},
        {"replaced elsewhere, then shown",
         [](ArmatureComponent& d, const DisplayData& look) {
             d.armature()->GetSlot("body")->ReplaceDisplay(look, 1);
             d.armature()->GetSlot("body")->SetDisplayIndex(1);
             return &d;
         }},
        {"copied after the replacement",
         [](ArmatureComponent& d, const DisplayData& look) {
             d.armature()->GetSlot("body")->ReplaceDisplay(look, 0);
             GameObject& copy = Object::Instantiate(d.gameObject());
             Object::DestroyImmediate(&d.gameObject());
             return copy.GetComponent<ArmatureComponent>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmatureComponent* display = SkeletonFactory::Shared().BuildArmatureComponent("rig");
        Tick();
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_NEAR(Draws()[0].vertices[0].u, 0.0f, 1e-6f);  // body_1 at the atlas's left edge
        EXPECT_NEAR(Centre(Draws()[0], 0).x, 0.0f, 1e-4f);

        // The second look, 0.3 units (30 authored pixels) to the right of where the first sat.
        DisplayData look = display->armature()->GetSlot("body")->displays()[1];
        look.transform.x = 0.3f;
        display = c.change(*display, look);
        ASSERT_NE(display, nullptr);
        Tick();
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_NEAR(Draws()[0].vertices[0].u, 20.0f / 64.0f, 1e-6f);  // body_2
        EXPECT_NEAR(Centre(Draws()[0], 0).x, 0.3f, 1e-4f);
        EXPECT_NEAR(Centre(Draws()[0], 0).y, 0.2f, 1e-4f);
        Object::DestroyImmediate(&display->gameObject());
    }
}

TEST_F(ArmatureComponentTest, ArmatureInAnotherSlotIsDrawnByItsHost) {
    ArmatureComponent* host = SkeletonFactory::Shared().BuildArmatureComponent("rig");
    ArmatureComponent* effect = SkeletonFactory::Shared().BuildArmatureComponent("rig");
    effect->gameObject().transform().SetPosition({50, 50, 0});  // ignored while in the slot
    // The child armature takes the place of the fist in the hand slot, so the count becomes host
    // body plus two effect quads, three and not four.
    host->armature()->GetSlot("hand")->SetChildArmature(effect->armature());
    Tick();
    ASSERT_EQ(Draws().size(), 1u);
    // Host body, the effect's body and fist inside the hand slot, nothing at (50, 50).
    ASSERT_EQ(Draws()[0].quadCount, 3u);
    // The effect's root sits at the hand slot, x = 1.6, and its body has no sideways offset. Its
    // fist lies another 1.6 along, at 3.2.
    EXPECT_NEAR(Centre(Draws()[0], 1).x, 1.6f, 1e-4f);
    EXPECT_NEAR(Centre(Draws()[0], 2).x, 3.2f, 1e-4f);
    Object::DestroyImmediate(effect->gameObject());
    // The link is cleared by the destruction itself, before any Tick, so the host never draws from
    // an armature that is gone.
    EXPECT_EQ(host->armature()->GetSlot("hand")->childArmature(), nullptr);
    Tick();
    // The slot shows its own fist again.
    ASSERT_EQ(Draws()[0].quadCount, 2u);
    EXPECT_NEAR(Centre(Draws()[0], 1).x, 1.6f, 1e-4f);
}

TEST_F(ArmatureComponentTest, UnderACanvasItDrawsWithTheInterfaceInHierarchyOrder) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // Creation order is sibling order here, and sibling order decides what covers what. The
    // skeleton must therefore be made after "Back" and before "Front".
    auto element = [&](const char* name) -> GameObject& {
        GameObject& o = GameObject::Create(name, &canvas.transform());
        o.AddComponent<RectTransform>().SetSizeDelta({40, 40});
        return o;
    };
    element("Back").AddComponent<Image>();
    GameObject& skeleton = element("Skeleton");
    ArmatureComponent* display = SkeletonFactory::Shared().BuildArmatureComponent("rig", "rig", &skeleton);
    ASSERT_NE(display, nullptr);
    display->SetSortingLayerName("Background");  // the canvas's order holds, not the layer
    skeleton.GetComponent<RectTransform>()->SetAnchoredPosition({100, 0});
    element("Front").AddComponent<Image>();
    Tick();

    // Nothing of it in the world pass; in the interface's: the back image, the armature's two
    // slots, the front image.
    std::vector<const NullDevice::DrawRecord*> ui;
    for (const auto& d : Draws()) {
        EXPECT_NE(d.pass, 0) << "a world draw of " << d.textureName;
        if (d.pass == 1) {
            ui.push_back(&d);
        }
    }
    // The skeleton lies between two images with another texture, so the images cannot be merged
    // across it and three records remain.
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_EQ(ui[0]->textureName, "white");
    EXPECT_NE(ui[1]->textureName, "white");
    EXPECT_EQ(ui[2]->textureName, "white");
    ASSERT_EQ(ui[1]->quadCount, 2u);
    EXPECT_EQ(ui[1]->sortingLayer, SortingLayer::RequireLayer("UI"));
    // One authored pixel to one canvas unit: the body 20 px over the object, the fist 160 px right,
    // from the screen's centre plus the element's 100.
    EXPECT_NEAR(Centre(*ui[1], 0).x, 360 + 100, 1e-3f);
    EXPECT_NEAR(Centre(*ui[1], 0).y, 640 + 20, 1e-3f);
    EXPECT_NEAR(Centre(*ui[1], 1).x, 360 + 100 + 160, 1e-3f);

    // Off the canvas the same armature draws with the world again.
    skeleton.transform().SetParent(nullptr);
    Tick();
    ASSERT_FALSE(Draws().empty());
    EXPECT_EQ(Draws()[0].pass, 0);
    EXPECT_EQ(Draws()[0].quadCount, 2u);
}

}  // namespace
}  // namespace canopy
