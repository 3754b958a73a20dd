#include "platform/render/Material.h"

namespace canopy {

const std::shared_ptr<Material>& Material::defaultSprite() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>();
    return material;
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4{} : it->second;
}

Color Material::GetColor(std::string_view name) const {
    auto it = vectors_.find(name);
    if (it == vectors_.end()) {
        return Color::white();
    }
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view name) const {
    return floats_.find(name) != floats_.end() || vectors_.find(name) != vectors_.end() ||
           textures_.find(name) != textures_.end();
}

}  // namespace canopy
