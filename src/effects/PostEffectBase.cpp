/*
 * Builds the effect's material on demand and caches it.
 */
#include "effects/PostEffectBase.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace canopy {

Material* PostEffectBase::_Material() {
    if (_material) {
        return _material.get();
    }
    if (!shader) {
        return nullptr;
    }
    if (!Engine::Current().GetSystem<RenderSystem>().device().SupportsShader(*shader)) {
        return nullptr;
    }
    // From here on the cached material is returned without looking at shader again, so shader has
    // to be chosen before the first successful request.
    _material = std::make_unique<Material>(shader);
    _material->hideFlags = HideFlags::DontSave;
    return _material.get();
}

}  // namespace canopy
