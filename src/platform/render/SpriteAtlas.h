#pragma once
// A packed atlas: one texture and the named sprites on it, as the build's atlas packer writes them
// (<path>.png and <path>.atlas.json). The JSON holds the texture size and, per sprite, its rectangle
// in pixels with the origin at the image's top-left corner and its pivot:
//   {"width": 256, "height": 128, "sprites": {"leaf": {"x": 0, "y": 0, "w": 40, "h": 30,
//                                                      "pivot": [0.5, 0.5]}}}
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/resources/AssetError.h"

namespace canopy {

// A sprite atlas description that does not parse, breaks JsonDocument::kAssetLimits, or places a
// sprite outside its image.
class SpriteAtlasError : public AssetError {
public:
    using AssetError::AssetError;
};

class SpriteAtlas {
public:
    // The atlas at resource path `path` ("Atlas/ui"), cached by path; nullptr when its image or
    // description is missing. A description that does not parse, or whose rectangles leave the
    // image, throws SpriteAtlasError naming the file: that is a broken build, not a missing asset.
    [[nodiscard]] static std::shared_ptr<SpriteAtlas> Load(std::string_view path);
    // Builds an atlas from a texture and its JSON description (the same format).
    static std::shared_ptr<SpriteAtlas> FromJson(const std::shared_ptr<Texture2D>& texture,
                                                 std::string_view json, const std::string& source);
    static void ClearCache();

    // The sprite named `name`, or nullptr.
    [[nodiscard]] std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> spriteNames() const;
    [[nodiscard]] std::size_t spriteCount() const { return sprites_.size(); }
    [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture2D> texture_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace canopy
