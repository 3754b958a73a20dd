/*
 * Loads sprite atlases, each a texture plus a JSON file of named rectangles, and caches them by
 * path. Load finds and reads the JSON, loads the texture of the same path and passes both to
 * FromJson, which makes a sprite from each entry. A missing file or texture gives nullptr, while
 * an unreadable or malformed file throws SpriteAtlasError.
 */
#include "platform/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include <fstream>
#include <iterator>

#include "platform/render/AssetFiles.h"
#include "platform/resources/JsonDocument.h"
#include "platform/resources/Resources.h"

namespace canopy {
namespace {
std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>& Cache() {
    // process-lifetime: atlases loaded from the packaged files, the same for every run
    static std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
    auto& cache = Cache();
    // Only finished atlases are cached, so a path that gave nullptr or threw is tried afresh on
    // the next call.
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    const std::string base(path);
    const auto file = detail::FindAssetFile(path, ".atlas.json");
    if (!file) {
        return nullptr;
    }
    std::string why;
    const auto read = Resources::ReadFile(*file, &why);
    if (!read) {
        throw SpriteAtlasError("sprite atlas " + base + ".atlas.json: " + why);
    }
    const std::string bytes(read->begin(), read->end());
    auto texture = Texture2D::Load(base);
    if (!texture) {
        return nullptr;
    }
    auto atlas = FromJson(texture, bytes, base + ".atlas.json");
    cache.emplace(base, atlas);
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const std::shared_ptr<Texture2D>& texture,
                                                   std::string_view json, const std::string& source) {
    // The texture must not be null: its size is read below before any sprite is made.
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->texture_ = texture;
    // Updated for each entry, so a missing "w" is reported under its sprite's name and a missing
    // "sprites" under the top level.
    std::string at = "the top level";  // what is being read, for a message
    try {
        const auto doc = JsonDocument::Parse(json, "sprite atlas " + source, JsonDocument::kAssetLimits);
        const float texW = static_cast<float>(texture->width());
        const float texH = static_cast<float>(texture->height());
        for (const auto& [name, entry] : doc.at("sprites").items()) {
            at = "sprite \"" + name + "\"";
            const float x = entry.at("x").get<float>();
            const float yTop = entry.at("y").get<float>();
            const float w = entry.at("w").get<float>();
            const float h = entry.at("h").get<float>();
            // Touching the edge is allowed: on an image 256 high, y 200 with h 56 passes and h 57
            // throws. The passing one then gets its bottom edge at 256 - 200 - 56 = 0.
            if (x < 0 || yTop < 0 || w <= 0 || h <= 0 || x + w > texW || yTop + h > texH) {
                std::string message = "sprite atlas ";
                message += source;
                message += ": ";
                message += at;
                message += " lies outside its image";
                throw SpriteAtlasError(message);
            }
            Vector2 pivot{0.5f, 0.5f};
            if (entry.contains("pivot")) {
                pivot = {entry["pivot"].at(0).get<float>(), entry["pivot"].at(1).get<float>()};
            }
            // The file counts rows from the top, sprites from the bottom.
            auto sprite = Sprite::Create(texture, Rect(x, texH - yTop - h, w, h), pivot);
            sprite->name = name;
            atlas->sprites_.emplace(name, std::move(sprite));
        }
    } catch (const JsonDocumentError& e) {
        throw SpriteAtlasError(e.what());
    } catch (const SpriteAtlasError&) {
        // Rethrown as it is, so the handler below doesn't put the source and sprite in front of
        // the message a second time.
        throw;
    } catch (const std::exception& e) {
        throw SpriteAtlasError("sprite atlas " + source + ": " + at + ": " + e.what());
    }
    return atlas;
}

void SpriteAtlas::ClearCache() {
    // Atlases still held through a shared_ptr live on; a later Load of the same path builds a new
    // object.
    Cache().clear();
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace canopy
