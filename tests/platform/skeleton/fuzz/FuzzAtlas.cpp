// libFuzzer target for the atlas readers: the skeleton's atlas data and the sprite atlas cut from a
// 64 x 32 image, both from the same description. Any text is either read or refused with the
// reader's own error; what is read has every region and every sprite inside its image with a
// positive size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture2D.h"
#include "platform/skeleton/TextureAtlasData.h"

namespace {

constexpr int kImageWidth = 64;
constexpr int kImageHeight = 32;

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto atlas =
            canopy::TextureAtlasData::Parse(text, "fuzz", "Fuzz/fuzz", 0.5f, "fuzz.atlas.json");
        for (const auto& [name, region] : atlas->regions) {
            Check(region.width > 0 && region.height > 0 && region.x >= 0 && region.y >= 0);
            Check(region.x + region.width <= atlas->width && region.y + region.height <= atlas->height);
        }
    } catch (const canopy::TextureAtlasError&) {
    }
    static const auto texture = std::make_shared<canopy::Texture2D>(
        kImageWidth, kImageHeight,
        std::vector<std::uint8_t>(static_cast<std::size_t>(kImageWidth) * kImageHeight * 4, 0xff));
    try {
        const auto sprites = canopy::SpriteAtlas::FromJson(texture, text, "fuzz.atlas.json");
        for (const std::string& name : sprites->spriteNames()) {
            const canopy::Rect r = sprites->GetSprite(name)->rect();
            Check(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0);
            Check(r.x + r.width <= kImageWidth && r.y + r.height <= kImageHeight);
        }
    } catch (const canopy::SpriteAtlasError&) {
    }
    return 0;
}
