#pragma once
// A material: a shader name plus named float, vector and texture properties. Sprites use the
// built-in "Sprites/Default" shader, which reads "_Color" (a tint multiplied into every vertex
// colour) and "_MainTex" (the sprite's texture when set). Other shaders and their passes are looked
// up by name by the device when full-screen effects arrive; today the device draws every material
// with the sprite shader and the null device records which material a draw used.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/render/Texture2D.h"

namespace canopy {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

class Material {
public:
    explicit Material(std::string shaderName = "Sprites/Default") : shader_(std::move(shaderName)) {}

    // The shared material sprites draw with unless given their own.
    [[nodiscard]] static const std::shared_ptr<Material>& defaultSprite();

    [[nodiscard]] const std::string& shader() const { return shader_; }
    // Number of passes of the shader; the sprite shader has one.
    [[nodiscard]] int passCount() const { return 1; }

    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    // 0 when the property was never set.
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 value) { vectors_[std::string(name)] = value; }
    [[nodiscard]] Vector4 GetVector(std::string_view name) const;
    void SetColor(std::string_view name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    // White when never set, so an untouched material leaves colours alone.
    [[nodiscard]] Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
        textures_[std::string(name)] = std::move(texture);
    }
    [[nodiscard]] std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    [[nodiscard]] bool HasProperty(std::string_view name) const;

    // "_Color", the tint sprites use.
    [[nodiscard]] Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

private:
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
};

}  // namespace canopy
