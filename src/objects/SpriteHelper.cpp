/*
 * Turns an atlas name and sprite name, or a texture path, into a Sprite and hands it to a renderer
 * or image. The atlas route goes through GetAtlasSprite and its cache of atlases by name, and
 * passes on whatever comes back, nullptr included. The texture route goes through the cache in
 * Texture2DHelper and touches the target only when a texture was found.
 */
#include "objects/SpriteHelper.h"

#include "objects/Texture2DHelper.h"
#include "platform/log/Debug.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace canopy {

std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>& SpriteHelper::atlasDic() {
    // process-lifetime: atlases loaded from the packaged resources, the same for every run
    static std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> dic;
    return dic;
}

std::shared_ptr<Sprite> SpriteHelper::GetAtlasSprite(std::string_view atlasName, std::string_view fileName,
                                                     std::string_view fileBack) {
    if (atlasName.empty()) {
        return nullptr;
    }
    auto& dic = atlasDic();
    auto it = dic.find(atlasName);
    if (it == dic.end()) {
        // The result is stored even when it is null, so a name that failed is not loaded again:
        // later calls find the null entry and only log, until that entry is erased from
        // atlasDic().
        it = dic.emplace(std::string(atlasName), SpriteAtlas::Load("Atlas/" + std::string(atlasName))).first;
    }
    const std::shared_ptr<SpriteAtlas>& atlas = it->second;
    if (!atlas) {
        Debug::Log("atlasName Erreo=" + std::string(atlasName));
        return nullptr;
    }
    if (auto sprite = atlas->GetSprite(std::string(fileName) + std::string(fileBack))) {
        return sprite;
    }
    // The fallback replaces fileBack rather than adding to it: "gem" with "_2" tries "gem_2", then
    // "gem_0".
    return atlas->GetSprite(std::string(fileName) + "_0");
}

void SpriteHelper::SetByAtlas(std::string_view atlasName, std::string_view fileName, SpriteRenderer* spr,
                              std::string_view fileBack) {
    if (spr != nullptr) {
        spr->SetSprite(GetAtlasSprite(atlasName, fileName, fileBack));
    }
}

void SpriteHelper::SetByAtlas(std::string_view atlasName, std::string_view fileName, Image* spr,
                              std::string_view fileBack) {
    if (spr != nullptr) {
        spr->SetSprite(GetAtlasSprite(atlasName, fileName, fileBack));
    }
}

void SpriteHelper::ChangeTextrue(std::string_view Path, SpriteRenderer* icon) {
    // Looked up before icon is checked, so a call with a null icon still loads and caches the
    // texture, or logs that it is missing.
    const std::shared_ptr<Texture2D> texture = Texture2DHelper::GetInstance().GetTextrue(Path);
    if (!texture) {
        Debug::Log("ChangeTextrueErro()=" + std::string(Path));
        return;
    }
    if (icon != nullptr) {
        icon->SetSprite(Sprite::FromTexture(texture));
    }
}

void SpriteHelper::ChangeTextrue(std::string_view Path, Image* icon) {
    const std::shared_ptr<Texture2D> texture = Texture2DHelper::GetInstance().GetTextrue(Path);
    if (!texture) {
        Debug::Log("ChangeTextrueErro()=" + std::string(Path));
        return;
    }
    ChangeTextrue(texture, icon);
}

void SpriteHelper::ChangeTextrue(const std::shared_ptr<Texture2D>& vTextrue, Image* icon) {
    if (!vTextrue || icon == nullptr) {
        return;
    }
    icon->SetSprite(Sprite::FromTexture(vTextrue));
}

}  // namespace canopy
