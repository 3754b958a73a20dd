// A tree is its trunk sprite stacked on itself, piece on piece, so each trunk's bottom row must meet
// its own top row: a bark stripe that leans across the piece shows as a step at every seam, a
// piece height apart all the way up the tree. Measured on the packed atlas the game draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ArtSprite.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

class TrunkArtTest : public EngineTest {};

float Difference(const Color& a, const Color& b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

TEST_F(TrunkArtTest, EveryTrunkMeetsItselfWhereItsPiecesAreStacked) {
    for (int i = 1; i <= 3; ++i) {
        const std::string path = "Image/world/trunk_" + std::to_string(i);
        SCOPED_TRACE(path);
        const auto sprite = ArtSprite::Get(path);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->texture(), nullptr);
        const Texture2D& texture = *sprite->texture();
        const Rect r = sprite->rect();
        const int x0 = static_cast<int>(r.xMin());
        const int x1 = static_cast<int>(r.xMax());
        const int bottom = static_cast<int>(r.yMin());
        const int top = static_cast<int>(r.yMax()) - 1;
        ASSERT_GT(x1 - x0, 8);
        ASSERT_GT(top - bottom, 8);
        // Columns whose colour jumps between the two edge rows: one stray column may be the
        // rasteriser's antialiasing of a curve, a stripe that moved is several.
        int stepped = 0;
        std::string where;
        for (int x = x0; x < x1; ++x) {
            const float d = Difference(texture.GetPixel(x, bottom), texture.GetPixel(x, top));
            if (d > 0.06f) {
                ++stepped;
                where += " " + std::to_string(x - x0);
            }
        }
        EXPECT_LE(stepped, 1) << "columns that step at the seam:" << where;
    }
}

}  // namespace
}  // namespace canopy::testing
