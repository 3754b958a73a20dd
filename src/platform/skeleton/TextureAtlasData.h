#pragma once
// Where the images of skeleton displays sit: the atlas description the art pipeline writes next to
// the packed image (<path>.atlas.json beside <path>.png),
//   {"width": 256, "height": 128, "sprites": {"arm": {"x": 0, "y": 0, "w": 40, "h": 30,
//                                                     "pivot": [0.5, 0.5]}}}
// with rectangles in pixels from the image's top-left corner. `scale` multiplies the rectangles
// (1 for atlases drawn at their authored size).
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Vector2.h"
#include "platform/resources/AssetError.h"

namespace canopy {
class SpriteAtlas;
}

namespace canopy {

// An atlas description that cannot be read; what() names the file and what is wrong.
class TextureAtlasError : public AssetError {
public:
    using AssetError::AssetError;
};

struct TextureAtlasData {
    struct Region {
        float x = 0, y = 0, width = 0, height = 0;
        Vector2 pivot{0.5f, 0.5f};
    };

    std::string name;
    // Resource path of the packed image and description, without extension ("Skeleton/hero/hero").
    std::string imagePath;
    float width = 0;
    float height = 0;
    float scale = 1;
    std::map<std::string, Region, std::less<>> regions;
    // The packed image's sprites, once somebody draws from this atlas (or handed in with the data).
    std::shared_ptr<SpriteAtlas> sprites;

    // Throws TextureAtlasError naming `source` for text that does not parse or a region outside the
    // image.
    static std::shared_ptr<TextureAtlasData> Parse(std::string_view json, std::string name,
                                                   std::string imagePath, float scale = 1,
                                                   std::string_view source = "atlas data");
    // The region of that sprite, or nullptr.
    [[nodiscard]] const Region* GetRegion(std::string_view sprite) const;
};

}  // namespace canopy
