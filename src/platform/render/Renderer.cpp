/*
 * Keeps a renderer's membership of the render system's list in step with its enabled state, and
 * makes its private material on demand.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace canopy {

// listedIn_ and ownsMaterial_ keep their defaults, so a copy is not yet listed and clones its
// material before changing it.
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

void Renderer::OnEnable() {
    if (listedIn_ != nullptr) {
        return;
    }
    if (Engine* engine = Engine::CurrentOrNull()) {
        listedIn_ = &engine->GetSystem<RenderSystem>();
        listedIn_->AddRenderer(*this);
    }
}

void Renderer::OnDisable() {
    // Makes a second call harmless, as when OnDestroy follows OnDisable.
    if (listedIn_ != nullptr) {
        listedIn_->RemoveRenderer(*this);
        listedIn_ = nullptr;
    }
}

void Renderer::OnDestroy() {
    OnDisable();
}

}  // namespace canopy
