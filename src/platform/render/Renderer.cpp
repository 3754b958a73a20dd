#include "platform/render/Renderer.h"

namespace canopy {

Renderer::Renderer(const Renderer& other)
    : Component(other), layer_(other.layer_), order_(other.order_), sharedMaterial_(other.sharedMaterial_) {}

Material& Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ =
            std::make_shared<Material>(sharedMaterial_ ? *sharedMaterial_ : *Material::defaultSprite());
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

}  // namespace canopy
