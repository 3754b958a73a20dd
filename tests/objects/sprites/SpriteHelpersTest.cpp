// Atlas lookups with the "_0" fallback and their cache, sprites from whole textures, the texture
// cache, drop shadows, and the click wiring that picks the first kind of button an object has.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "objects/CompmentHelper.h"
#include "objects/ObjectClickTarget.h"
#include "objects/SpriteHelper.h"
#include "objects/SpriteShadow.h"
#include "objects/Texture2DHelper.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

namespace fs = std::filesystem;

// A private asset root with an atlas "Atlas/Icons" (sprites "gem_1", "gem_0", "coin") and a
// 256 x 128 texture "Image/wide".
class SpriteHelpersTest : public testing::EngineTest {
protected:
    // The private root must be complete before the resource index is rebuilt, so Reset comes last.
    // The old roots are saved before they are replaced, and the process id in the directory name
    // keeps test processes running side by side apart.
    void SetUp() override {
        EngineTest::SetUp();
        savedRoots_ = Resources::AssetRoots();
        root_ = fs::temp_directory_path() / ("canopy_sprites_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Atlas");
        fs::create_directories(root_ / "Image");
        // The sheet is left blank: these tests tell sprites apart by name, so only the 16 x 16
        // rectangles at x 0, 16 and 32 have to fit inside its 64 x 32.
        Texture2D sheet(64, 32);
        ASSERT_TRUE(sheet.WritePng((root_ / "Atlas" / "Icons.png").string()));
        std::ofstream((root_ / "Atlas" / "Icons.atlas.json").string())
            << R"({"width": 64, "height": 32, "sprites": {
                 "gem_1": {"x": 0, "y": 0, "w": 16, "h": 16, "pivot": [0.5, 0.5]},
                 "gem_0": {"x": 16, "y": 0, "w": 16, "h": 16, "pivot": [0.5, 0.5]},
                 "coin": {"x": 32, "y": 0, "w": 16, "h": 16, "pivot": [0.5, 0.5]}}})";
        Texture2D wide(256, 128);
        ASSERT_TRUE(wide.WritePng((root_ / "Image" / "wide.png").string()));
        Resources::SetAssetRoots({root_.string()});
        Reset();
    }
    // Caches are emptied first, so no atlas or texture of this root reaches a later test, and the
    // files are deleted once the roots no longer point at them.
    void TearDown() override {
        Reset();
        Resources::SetAssetRoots(savedRoots_);
        fs::remove_all(root_);
        EngineTest::TearDown();
    }
    // Two layers remember what was loaded: the helpers' own maps and the platform caches beneath
    // them. Both are emptied, since either could answer with something loaded before the files
    // changed, and the rescan then brings the index up to date.
    static void Reset() {
        SpriteHelper::atlasDic().clear();
        Texture2DHelper::GetInstance().ClearData();
        SpriteAtlas::ClearCache();
        Texture2D::ClearCache();
        Resources::Rescan();
    }
    fs::path root_;
    std::vector<std::string> savedRoots_;
};

TEST_F(SpriteHelpersTest, AtlasLookupsTakeTheSuffixedNameElseTheZeroOne) {
    // The fallback swaps the suffix and leaves the file name alone: "gem" with "_7" becomes
    // "gem_0", while "coin" fails because neither "coin_1" nor "coin_0" exists, even though a
    // plain "coin" does.
    struct Case {
        const char *file, *suffix, *expected;
    };
    const Case cases[] = {
        {"gem", "_1", "gem_1"},   // the suffixed sprite exists
        {"gem", "_7", "gem_0"},   // it does not: the "_0" sprite
        {"coin", "_1", nullptr},  // neither exists
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.suffix);
        const auto sprite = SpriteHelper::GetAtlasSprite("Icons", c.file, c.suffix);
        if (c.expected == nullptr) {
            EXPECT_EQ(sprite, nullptr);
        } else {
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->name, c.expected);
        }
    }
    GameObject& go = GameObject::Create("icon");
    auto& image = go.AddComponent<Image>();
    SpriteHelper::SetByAtlas("Icons", "gem", &image, "_1");
    ASSERT_NE(image.sprite(), nullptr);
    EXPECT_EQ(image.sprite()->name, "gem_1");
    // A lookup that finds nothing is still assigned, so the image loses "gem_1" and does not go on
    // showing an outdated icon.
    SpriteHelper::SetByAtlas("Icons", "coin", &image, "_1");
    EXPECT_EQ(image.sprite(), nullptr);  // none included
    auto& renderer = GameObject::Create("world icon").AddComponent<SpriteRenderer>();
    SpriteHelper::SetByAtlas("Icons", "gem", &renderer, "_7");
    ASSERT_NE(renderer.sprite(), nullptr);
    EXPECT_EQ(renderer.sprite()->name, "gem_0");
    // The cast picks the renderer overload, as a bare nullptr would fit the image one too. The
    // call must simply return.
    SpriteHelper::SetByAtlas("Icons", "gem", static_cast<SpriteRenderer*>(nullptr), "_1");
}

TEST_F(SpriteHelpersTest, AtlasesLoadOnceAndAMissingOneIsRememberedAndLoggedEachTime) {
    LogCapture log;
    // An empty name is answered before the cache and the log are touched, so it leaves no entry
    // and no message.
    EXPECT_EQ(SpriteHelper::GetAtlasSprite("", "gem", "_1"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(SpriteHelper::atlasDic().empty());  // no load for an empty name

    const auto first = SpriteHelper::GetAtlasSprite("Icons", "gem", "_1");
    const auto atlas = SpriteHelper::atlasDic().at("Icons");
    // With the platform's cache empty, getting the same atlas again proves that it came from the
    // helper's map.
    SpriteAtlas::ClearCache();  // a second load would make a new atlas
    const auto second = SpriteHelper::GetAtlasSprite("Icons", "gem", "_1");
    EXPECT_EQ(SpriteHelper::atlasDic().at("Icons"), atlas);
    EXPECT_EQ(first, second);

    EXPECT_EQ(SpriteHelper::GetAtlasSprite("Later", "gem", "_1"), nullptr);
    // The message is matched letter for letter, spelling included, so changing it in the helper
    // means changing it here.
    EXPECT_TRUE(log.Contains("atlasName Erreo=Later"));
    // The atlas appears afterwards, but the failed load is remembered.
    fs::copy_file(root_ / "Atlas" / "Icons.png", root_ / "Atlas" / "Later.png");
    fs::copy_file(root_ / "Atlas" / "Icons.atlas.json", root_ / "Atlas" / "Later.atlas.json");
    // The index now knows the new files, so the null below can come only from the remembered
    // failure and not from an outdated index.
    Resources::Rescan();
    // Emptied so that the next check needs a fresh message: a remembered failure is still reported
    // on each request.
    log.Clear();
    EXPECT_EQ(SpriteHelper::GetAtlasSprite("Later", "gem", "_1"), nullptr);
    EXPECT_TRUE(log.Contains("atlasName Erreo=Later"));
}

TEST_F(SpriteHelpersTest, WholeTexturesBecomeCentredSpritesAndMissingOnesAreLoggedAndRetried) {
    GameObject& go = GameObject::Create("icon");
    auto& renderer = go.AddComponent<SpriteRenderer>();
    auto& image = go.AddComponent<Image>();
    SpriteHelper::ChangeTextrue("Image/wide", &renderer);
    ASSERT_NE(renderer.sprite(), nullptr);
    // The sprite covers the whole 256 x 128 texture, and its pivot of (0.5, 0.5) is a fraction of
    // that size, which puts it at the centre.
    EXPECT_EQ(renderer.sprite()->rect(), Rect(0, 0, 256, 128));
    EXPECT_EQ(renderer.sprite()->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(renderer.sprite()->pixelsPerUnit(), Sprite::kDefaultPixelsPerUnit);
    SpriteHelper::ChangeTextrue("Image/wide", &image);
    ASSERT_NE(image.sprite(), nullptr);
    EXPECT_EQ(image.sprite()->rect().size(), Vector2(256, 128));
    // The renderer and the image asked for the same path, so they share one cached texture.
    EXPECT_EQ(Texture2DHelper::GetInstance().datas.size(), 1u);

    LogCapture log;
    const auto kept = renderer.sprite();
    // Unlike an atlas lookup, a missing texture leaves the target alone: the error is logged and
    // the sprite shown before stays.
    SpriteHelper::ChangeTextrue("Image/absent", &renderer);
    EXPECT_TRUE(log.Contains("ChangeTextrueErro()=Image/absent"));
    EXPECT_EQ(renderer.sprite(), kept);
    const auto keptImage = image.sprite();
    SpriteHelper::ChangeTextrue("Image/absent", &image);
    EXPECT_EQ(image.sprite(), keptImage) << "an interface image keeps its sprite too";
    EXPECT_EQ(Texture2DHelper::GetInstance().datas.count("Image/absent"), 0u);
    // Not remembered: once the file exists, the next request finds it.
    fs::copy_file(root_ / "Image" / "wide.png", root_ / "Image" / "absent.png");
    Resources::Rescan();
    // The platform's cache is emptied as well, so the texture has to come from the file that has
    // just appeared. Atlases differ here: a failed atlas stays failed until the helper's map is
    // cleared.
    Texture2D::ClearCache();
    EXPECT_NE(Texture2DHelper::GetInstance().GetTextrue("Image/absent"), nullptr);
}

TEST_F(SpriteHelpersTest, ShadowsSitOffsetBehindInBlackAndLoseTheirPhysics) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& tree = GameObject::Create("tree", &parent.transform());
    tree.transform().SetPosition({1, 2, 0.5f});
    tree.AddComponent<SpriteRenderer>();
    // The body and the collider are there to be copied along with the tree, so that the test can
    // see the shadow shed them.
    tree.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    tree.AddComponent<BoxCollider2D>();
    auto& maker = tree.AddComponent<SpriteShadow>();
    maker.CreateShadow();
    GameObject* shadow = maker.shadow.get();
    ASSERT_NE(shadow, nullptr);
    // The shadow is a sibling of the tree, not its child.
    EXPECT_EQ(shadow->transform().parent(), &parent.transform());
    // The offset is 0.2 right, 0.2 down and 0.1 deeper: (1, 2, 0.5) becomes (1.2, 1.8, 0.6). The
    // comparison allows for float rounding.
    const Vector3 p = shadow->transform().position();
    EXPECT_NEAR(p.x, 1.2f, 1e-5f);
    EXPECT_NEAR(p.y, 1.8f, 1e-5f);
    EXPECT_NEAR(p.z, 0.6f, 1e-5f);
    const Color c = shadow->GetComponent<SpriteRenderer>()->material().color();
    EXPECT_EQ(c, Color(0, 0, 0, 0.7f));
    // Tinting the shadow must not reach the original: a material shared by both would turn the
    // tree black as well.
    EXPECT_EQ(tree.GetComponent<SpriteRenderer>()->material().color(), Color::white());
    // Components marked for removal stay on their object until the frame ends, so the checks for
    // their absence have to follow a Tick().
    Tick();
    EXPECT_EQ(shadow->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(shadow->GetComponent<BoxCollider2D>(), nullptr);
    // The copy brings the shadow maker with it too, and that has to go as well, since a shadow
    // should not be able to make a shadow of its own.
    EXPECT_EQ(shadow->GetComponent<SpriteShadow>(), nullptr);
    // Left alone, the component removes itself before its first frame and makes no shadow.
    GameObject& bush = GameObject::Create("bush");
    bush.AddComponent<SpriteRenderer>();
    bush.AddComponent<SpriteShadow>();
    const std::size_t objects = parent.transform().childCount();
    Tick();
    EXPECT_EQ(bush.GetComponent<SpriteShadow>(), nullptr);
    EXPECT_EQ(parent.transform().childCount(), objects);
    EXPECT_EQ(GameObject::Find("bush(Clone)"), nullptr);
}

// A minimal object button that counts how often it is wired and keeps the latest callback, so that
// a test can fire it by hand.
struct FakeObjectButton final : Behaviour, ObjectClickTarget {
    int added = 0;
    Callback<> call;
    void AddClick(Callback<> vcall) override {
        ++added;
        call = std::move(vcall);
    }
};

TEST_F(SpriteHelpersTest, ButtonCallsGoToTheInterfaceButtonFirstThenAnObjectButton) {
    int clicks = 0;
    // The lambda captures clicks by reference, so each copy of this callback raises the same
    // counter.
    const auto call = Callback<>::FromLambda([&] { ++clicks; });
    GameObject& both = GameObject::Create("both");
    auto& button = both.AddComponent<Button>();
    auto& objectButton = both.AddComponent<FakeObjectButton>();
    // With both kinds on one object the interface button alone is wired; wiring both would run the
    // callback twice for one press.
    CompmentHelper::SetButtonCall(&both, call);
    EXPECT_EQ(button.onClick.size(), 1u);
    EXPECT_EQ(objectButton.added, 0);

    GameObject& root = GameObject::Create("root");
    GameObject& world = GameObject::Create("knob", &root.transform());
    auto& onlyObject = world.AddComponent<FakeObjectButton>();
    CompmentHelper::SetButtonCall(&root.transform(), "knob", call);
    EXPECT_EQ(onlyObject.added, 1);
    // Firing the stored callback shows that the button received the very call passed in, not just
    // that something was added.
    onlyObject.call();
    EXPECT_EQ(clicks, 1);
    // A path that finds nothing, an object without a button, no object: nothing happens.
    CompmentHelper::SetButtonCall(&root.transform(), "missing", call);
    // The root has no button but its child "knob" does. The count stays at 1, so children are not
    // searched.
    CompmentHelper::SetButtonCall(&root, call);
    CompmentHelper::SetButtonCall(static_cast<GameObject*>(nullptr), call);
    CompmentHelper::SetButtonCall(static_cast<Transform*>(nullptr), "knob", call);
    EXPECT_EQ(onlyObject.added, 1);
    // An empty path means the root's own object.
    CompmentHelper::SetButtonCall(&world.transform(), "", call);
    // The count rises from 1 to 2, so the empty path was resolved to the object itself and not
    // treated as a failed lookup.
    EXPECT_EQ(onlyObject.added, 2);
}

}  // namespace
}  // namespace canopy
