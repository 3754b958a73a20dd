#pragma once
// A picture: a rectangle of a texture with a pivot. The rectangle is in texture pixels with the
// origin at the texture's bottom-left corner; the pivot is in 0..1 of the rectangle (0.5, 0.5 is the
// centre) and is the point that sits on the owner's position. `pixelsPerUnit` pixels make one world
// unit (100 by default: the design screen is 720 x 1280 px, 7.2 x 12.8 units).
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/render/Texture2D.h"

namespace canopy {

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // A sprite of `rect` on `texture`; throws std::invalid_argument for a null texture or a rectangle
    // outside it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    // The whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);
    // The sprite at resource path `path`: a single-image sprite ("Image/ui/jindu" from
    // Image/ui/jindu.png), or a sprite of a packed atlas ("Atlas/ui/button" is the sprite "button"
    // of the atlas "Atlas/ui"). nullptr when neither exists.
    [[nodiscard]] static std::shared_ptr<Sprite> Load(std::string_view path);

    [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    [[nodiscard]] Rect rect() const { return rect_; }
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    [[nodiscard]] float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units.
    [[nodiscard]] Vector2 worldSize() const {
        return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_};
    }
    // Texture coordinates of the rectangle's corners as the device samples them (v = 0 is the top
    // row of the image): uvMin is the bottom-left corner, uvMax the top-right. A texture keeps its
    // size, so they are worked out once, when the sprite is made.
    [[nodiscard]] Vector2 uvMin() const { return uvMin_; }
    [[nodiscard]] Vector2 uvMax() const { return uvMax_; }

    std::string name;

private:
    Sprite() = default;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    Vector2 uvMin_;
    Vector2 uvMax_;
};

}  // namespace canopy
