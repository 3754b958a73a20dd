/*
 * Loads packed atlases and keeps them in one process-wide map keyed by resource path, so repeated
 * loads share the same sprites. Load asks the map first, then finds the description, loads the
 * image and passes both to FromJson, which makes one sprite per entry. A missing asset is not
 * remembered, so the next call looks for it again.
 */
#include "platform/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include <fstream>
#include <iterator>

#include "platform/render/AssetFiles.h"

namespace canopy {
namespace {
std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    const std::string base(path);
    const auto file = detail::FindAssetFile(path, ".atlas.json");
    if (!file) {
        return nullptr;
    }
    std::ifstream stream(*file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    auto texture = Texture2D::Load(base);
    if (!texture) {
        return nullptr;
    }
    // FromJson throws before the emplace, so a broken atlas never enters the cache.
    auto atlas = FromJson(texture, bytes, base + ".atlas.json");
    cache.emplace(base, atlas);
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const std::shared_ptr<Texture2D>& texture,
                                                   std::string_view json, const std::string& source) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->texture_ = texture;
    try {
        const auto doc = nlohmann::json::parse(json);
        // The height turns top-based rows into bottom-based ones: in an image 128 high, y 0 and h
        // 30 give a bottom edge at 98.
        const float texH = static_cast<float>(texture->height());
        for (const auto& [name, entry] : doc.at("sprites").items()) {
            const float x = entry.at("x").get<float>();
            const float yTop = entry.at("y").get<float>();
            const float w = entry.at("w").get<float>();
            const float h = entry.at("h").get<float>();
            Vector2 pivot{0.5f, 0.5f};
            // The pivot is optional; without one the centre stands.
            if (entry.contains("pivot")) {
                pivot = {entry["pivot"].at(0).get<float>(), entry["pivot"].at(1).get<float>()};
            }
            // The file counts rows from the top, sprites from the bottom.
            auto sprite = Sprite::Create(texture, Rect(x, texH - yTop - h, w, h), pivot);
            sprite->name = name;
            atlas->sprites_.emplace(name, std::move(sprite));
        }
    } catch (const std::exception& e) {
        // Parse errors, absent keys, wrong types and rectangles refused by Sprite::Create all
        // leave as one exception type that names the source.
        throw std::runtime_error("sprite atlas " + source + " is broken: " + e.what());
    }
    return atlas;
}

void SpriteAtlas::ClearCache() {
    // Drops only the cache's references; atlases and sprites held elsewhere live on.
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
