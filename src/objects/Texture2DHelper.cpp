#include "objects/Texture2DHelper.h"

#include "platform/process/ProcessSingleton.h"

namespace canopy {

Texture2DHelper& Texture2DHelper::GetInstance() {
    // Kept by the reset registry: its textures come from the packaged resources and are the same for
    // every run.
    return ProcessSingleton<Texture2DHelper, SingletonReset::Kept, &Texture2DHelper::Make>::Get();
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
