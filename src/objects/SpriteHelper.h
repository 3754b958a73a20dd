#pragma once
// Pictures for sprite renderers and interface images: sprites out of the atlases under "Atlas/"
// (each atlas loaded once and remembered by name, a failed load too), and sprites made from whole
// textures (pivot at the centre, the default pixels per unit).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture2D.h"

namespace canopy {

class Image;
class SpriteRenderer;

class SpriteHelper {
public:
    // Atlas name to the loaded atlas; nullptr for a name whose load found nothing.
    static std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>& atlasDic();

    // The sprite `fileName` + `fileBack` of the atlas "Atlas/" + `atlasName`, else `fileName` +
    // "_0"; nullptr when neither is there, the atlas is missing (logged "atlasName Erreo=" + name)
    // or the name is empty.
    static std::shared_ptr<Sprite> GetAtlasSprite(std::string_view atlasName, std::string_view fileName,
                                                  std::string_view fileBack);
    // Sets the sprite (none included) from GetAtlasSprite.
    static void SetByAtlas(std::string_view atlasName, std::string_view fileName, SpriteRenderer* spr,
                           std::string_view fileBack);
    static void SetByAtlas(std::string_view atlasName, std::string_view fileName, Image* spr,
                           std::string_view fileBack);
    // Shows the whole texture at `Path` (through Texture2DHelper) on `icon`; a missing texture is
    // logged "ChangeTextrueErro()=" + path and leaves the icon as it was.
    static void ChangeTextrue(std::string_view Path, SpriteRenderer* icon);
    static void ChangeTextrue(std::string_view Path, Image* icon);
    static void ChangeTextrue(const std::shared_ptr<Texture2D>& vTextrue, Image* icon);
};

}  // namespace canopy
