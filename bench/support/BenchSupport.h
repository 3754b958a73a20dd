#pragma once
// Shared by the render benchmarks: a main camera with sprite renderers in front of it.
#include <memory>
#include <string>

#include "BenchReporter.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace canopy::bench {

inline Camera& AddMainCamera() {
    return GameObject::Create(Camera::kMainCameraName).AddComponent<Camera>();
}

inline SpriteRenderer& AddSprite(const std::shared_ptr<Sprite>& sprite, Vector3 position,
                                 const std::string& layer = "Default") {
    GameObject& go = GameObject::Create("s");
    go.transform().SetPosition(position);
    auto& renderer = go.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingLayerName(layer);
    return renderer;
}

}  // namespace canopy::bench
