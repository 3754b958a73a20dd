/*
 * Turns the JSON description of a packed image into scaled sprite rectangles that can be looked up
 * by name. Parse returns a fully read atlas or throws, so a caller never receives a half-filled
 * one. GetRegion then searches the map Parse filled.
 */
#include "platform/skeleton/TextureAtlasData.h"

#include <nlohmann/json.hpp>

#include "platform/resources/JsonDocument.h"

namespace canopy {

std::shared_ptr<TextureAtlasData> TextureAtlasData::Parse(std::string_view text, std::string name,
                                                          std::string imagePath, float scale,
                                                          std::string_view source) {
    auto atlas = std::make_shared<TextureAtlasData>();
    atlas->name = std::move(name);
    atlas->imagePath = std::move(imagePath);
    atlas->scale = scale;
    std::string at = "the top level";  // what is being read, for a message
    try {
        const auto root = JsonDocument::Parse(text, source, JsonDocument::kAssetLimits);
        // Kept unscaled, because the bounds check below compares them with the file's own pixel
        // values.
        const float w = root.at("width").get<float>();
        const float h = root.at("height").get<float>();
        atlas->width = w * scale;
        atlas->height = h * scale;
        for (const auto& [sprite, r] : root.at("sprites").items()) {
            at = "sprite \"" + sprite + "\"";
            Region region;
            const float x = r.at("x").get<float>();
            const float y = r.at("y").get<float>();
            const float rw = r.at("w").get<float>();
            const float rh = r.at("h").get<float>();
            // Touching the edge is allowed: in an image 256 wide, x 216 with w 40 passes, x 217
            // does not.
            if (x < 0 || y < 0 || rw <= 0 || rh <= 0 || x + rw > w || y + rh > h) {
                throw TextureAtlasError(std::string(source) + ": sprite \"" + sprite +
                                        "\" lies outside the image");
            }
            region.x = x * scale;
            region.y = y * scale;
            region.width = rw * scale;
            region.height = rh * scale;
            // Optional: without a two-element array the region keeps its centre pivot. Not
            // multiplied by the scale, unlike the rectangle.
            if (auto p = r.find("pivot"); p != r.end() && p->is_array() && p->size() == 2) {
                region.pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
            }
            atlas->regions.emplace(sprite, region);
        }
    } catch (const JsonDocumentError& e) {
        throw TextureAtlasError(e.what());
    } catch (const nlohmann::json::exception& e) {
        // A sprite lacking "w" is reported under its own name, a missing "width" under the top
        // level.
        throw TextureAtlasError(std::string(source) + ": " + at + ": " + e.what());
    }
    return atlas;
}

const TextureAtlasData::Region* TextureAtlasData::GetRegion(std::string_view sprite) const {
    // The map's transparent comparator lets a string_view be searched without building a string.
    auto it = regions.find(sprite);
    return it == regions.end() ? nullptr : &it->second;
}

}  // namespace canopy
