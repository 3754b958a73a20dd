#pragma once
// The base of the camera's image effects: turns the shader chosen for the effect into a material the
// first time one is asked for. No material comes out while no shader is set or the device cannot
// build it; the next request tries again, so an effect waits for its shader instead of failing.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace canopy {

class PostEffectBase : public Behaviour {
public:
    std::shared_ptr<const Shader> shader;

    // The material, made on first use; nullptr when none can be made now. A run-time object
    // (HideFlags::DontSave) the component owns for its life.
    // NOLINTNEXTLINE(bugprone-reserved-identifier): the name the game's API gives it
    [[nodiscard]] Material* _Material();

protected:
    PostEffectBase() = default;
    // A copy chooses the same shader and makes its own material.
    PostEffectBase(const PostEffectBase& other) : Behaviour(other), shader(other.shader) {}

    std::unique_ptr<Material> _material;
};

}  // namespace canopy
