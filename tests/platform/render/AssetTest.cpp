// Sprites and atlases as the build's art pipeline writes them, and the atlas format's failure modes.
#include <gtest/gtest.h>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"

namespace canopy {
namespace {

TEST(AssetTest, BuiltAtlasAndSingleSpritesLoadAtTheirSvgSize) {
    const auto atlas = SpriteAtlas::Load("Showcase");
    ASSERT_NE(atlas, nullptr) << "the art pipeline's Showcase atlas is missing from the build";
    const auto archer = atlas->GetSprite("archer");
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->rect().width, 80);  // the SVG is 80 x 140
    EXPECT_EQ(archer->rect().height, 140);
    EXPECT_EQ(archer->pivot(), (Vector2{0.5f, 0.0f}));  // from atlas.json
    EXPECT_EQ(atlas->GetSprite("arrow")->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(atlas->GetSprite("nothing"), nullptr);
    // The same sprite by resource path through the atlas.
    const auto viaPath = Sprite::Load("Showcase/archer");
    ASSERT_NE(viaPath, nullptr);
    EXPECT_EQ(viaPath->rect(), archer->rect());
    // The packed pixels are the archer's: its face colour sits in the middle of the head.
    const Texture2D& page = *archer->texture();
    const Rect r = archer->rect();
    const Color face = page.GetPixel(static_cast<int>(r.x + 39), static_cast<int>(r.y + 140 - 34));
    EXPECT_NEAR(face.r, 0xf1 / 255.0f, 0.02f);
    EXPECT_NEAR(face.g, 0xc2 / 255.0f, 0.02f);

    for (const char* path : {"Image/ui/jindu", "Image/ui/xueliang"}) {
        const auto bar = Sprite::Load(path);
        ASSERT_NE(bar, nullptr) << path;
        EXPECT_EQ(bar->rect(), Rect(0, 0, 440, 40)) << path;
        EXPECT_EQ(bar->pivot(), (Vector2{0.5f, 0.5f}));
        EXPECT_FLOAT_EQ(bar->worldSize().x, 4.4f);
    }
    EXPECT_EQ(Sprite::Load("Image/ui/none"), nullptr);
    EXPECT_EQ(SpriteAtlas::Load("Atlas/none"), nullptr);
}

TEST(AssetTest, AtlasDescriptionsThatDoNotFitTheirImageAreErrors) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    // Rows count from the top in the file and from the bottom in the sprite.
    const auto atlas =
        SpriteAtlas::FromJson(texture, R"({"sprites": {"a": {"x": 2, "y": 4, "w": 10, "h": 8}}})", "test");
    EXPECT_EQ(atlas->GetSprite("a")->rect(), Rect(2, 32 - 4 - 8, 10, 8));
    EXPECT_THROW(
        SpriteAtlas::FromJson(texture, R"({"sprites": {"a": {"x": 60, "y": 0, "w": 10, "h": 8}}})", "t"),
        SpriteAtlasError);
    EXPECT_THROW(SpriteAtlas::FromJson(texture, R"({"sprites": {"a": {"x": 0}}})", "t"), SpriteAtlasError);
    // Text the JSON reader refuses is the atlas's error too (the fuzz target found it escaping as
    // the reader's own).
    for (const char* broken :
         {"not json", "", R"({"sprites": {"a": {"x": 1e300}}})", R"({"sprites": {}, "sprites": {}})"}) {
        EXPECT_THROW(SpriteAtlas::FromJson(texture, broken, "t"), SpriteAtlasError) << broken;
    }
    EXPECT_THROW(Sprite::Create(nullptr, Rect(0, 0, 1, 1)), std::invalid_argument);
}

}  // namespace
}  // namespace canopy
