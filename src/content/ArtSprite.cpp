/*
 * Loads a sprite by path and logs a warning when there is none, still returning the null pointer
 * for the caller to use.
 */
#include "content/ArtSprite.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/render/Sprite.h"

namespace canopy {

std::shared_ptr<Sprite> ArtSprite::Get(std::string_view path) {
    std::shared_ptr<Sprite> sprite = Sprite::Load(path);
    if (sprite == nullptr) {
        Debug::LogWarning("no sprite at \"" + std::string(path) + "\": has the art been built?");
    }
    return sprite;
}

}  // namespace canopy
