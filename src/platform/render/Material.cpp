/*
 * Stores shader inputs by name in separate maps for floats, vectors, textures and render textures,
 * which the device reads when it blits. Getters return a default for a missing name instead of
 * failing.
 */
#include "platform/render/Material.h"

#include <stdexcept>

#include "platform/render/RenderTexture.h"

namespace canopy {

Material::Material(std::shared_ptr<const Shader> program) : program_(std::move(program)) {
    // Tests the member because the parameter has already been moved from.
    if (!program_) {
        throw std::invalid_argument("a material needs a shader");
    }
    shader_ = program_->name();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    // A name lives in only one of the two texture maps, so the last SetTexture wins.
    renderTextures_.erase(std::string(name));
    textures_[std::string(name)] = std::move(texture);
}

void Material::SetTexture(std::string_view name, const RenderTexture& texture) {
    textures_.erase(std::string(name));
    // Only the id is kept, so the material does not keep the render texture alive.
    renderTextures_[std::string(name)] = texture.id();
}

std::uint64_t Material::GetRenderTextureId(std::string_view name) const {
    auto it = renderTextures_.find(name);
    return it == renderTextures_.end() ? 0 : it->second;
}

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

// Colours share storage with vectors, but a missing one reads as white, not zero.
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

// A texture set to null still counts as present.
bool Material::HasProperty(std::string_view name) const {
    return floats_.find(name) != floats_.end() || vectors_.find(name) != vectors_.end() ||
           textures_.find(name) != textures_.end() || renderTextures_.find(name) != renderTextures_.end();
}

}  // namespace canopy
