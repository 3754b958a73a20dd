#pragma once
// The sprites the templates wear, by resource path. Art is built from the SVG sources at build time;
// a sprite that is missing (an asset build that has not run) is reported and left empty, so a
// template still has its shape, scripts and colliders.
#include <memory>
#include <string_view>

namespace canopy {

class Sprite;

class ArtSprite {
public:
    [[nodiscard]] static std::shared_ptr<Sprite> Get(std::string_view path);
};

}  // namespace canopy
