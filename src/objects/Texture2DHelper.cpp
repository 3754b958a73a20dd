/*
 * Answers from the map when it can and otherwise loads, so callers share one texture per path.
 */
#include "objects/Texture2DHelper.h"

namespace canopy {

Texture2DHelper& Texture2DHelper::GetInstance() {
    static Texture2DHelper instance;
    return instance;
}

std::shared_ptr<Texture2D> Texture2DHelper::GetTextrue(std::string_view Path) {
    if (auto it = datas.find(Path); it != datas.end()) {
        return it->second;
    }
    std::shared_ptr<Texture2D> texture = Texture2D::Load(Path);
    if (texture) {
        // The map's own reference keeps the texture alive after callers drop theirs, until
        // ClearData.
        datas.emplace(std::string(Path), texture);
    }
    return texture;
}

}  // namespace canopy
