/*
 * Builds sprites as checked rectangles of a texture. Load finds the image by path, as a texture of
 * its own or as an entry in an atlas, and whole textures go through FromTexture into Create, where
 * the checks are.
 */
#include "platform/render/Sprite.h"

#include <stdexcept>

#include "platform/render/SpriteAtlas.h"

namespace canopy {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        throw std::invalid_argument("a sprite needs a texture");
    }
    // The rectangle may touch the texture's edges but not cross them, and an empty one is refused.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.xMax() > static_cast<float>(texture->width()) ||
        rect.yMax() > static_cast<float>(texture->height())) {
        throw std::invalid_argument("sprite rectangle lies outside its texture");
    }
    if (pixelsPerUnit <= 0) {
        throw std::invalid_argument("pixels per unit must be positive");
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->name = sprite->texture_->name;
    const float w = static_cast<float>(sprite->texture_->width());
    const float h = static_cast<float>(sprite->texture_->height());
    // V is flipped: in a texture 200 high, a rectangle with y = 50 and height 100 gets v = 0.75 in
    // uvMin_ and 0.25 in uvMax_.
    sprite->uvMin_ = {rect.x / w, 1.0f - rect.y / h};
    sprite->uvMax_ = {rect.xMax() / w, 1.0f - rect.yMax() / h};
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    if (!texture) {
        return nullptr;
    }
    // The size is read before the texture is moved away in the next statement.
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    if (auto texture = Texture2D::Load(path)) {
        return FromTexture(std::move(texture));
    }
    // With no such texture, "icons/star" is tried as sprite "star" in atlas "icons"; a path
    // without a slash names no atlas and gives nullptr.
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    if (auto atlas = SpriteAtlas::Load(path.substr(0, slash))) {
        return atlas->GetSprite(path.substr(slash + 1));
    }
    return nullptr;
}

}  // namespace canopy
