#pragma once
// A material: a shader plus named float, vector and texture properties. Sprites use the built-in
// "Sprites/Default" shader, which reads "_Color" (a tint multiplied into every vertex colour) and
// "_MainTex" (the sprite's texture when set); sprite draws always use that shader. A material made
// from a Shader object draws through its passes with Graphics::Blit (full-screen effects); its
// properties become the passes' uniforms (see Shader.h).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace canopy {

// Four numbers for a vector property of a material (a shader's vec4: blur offsets, a start point).
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

class RenderTexture;

// How the engine treats an object made at run time: DontSave is neither saved with the scene nor
// unloaded with it; its owner destroys it.
enum class HideFlags { None, DontSave };

class Material {
public:
    explicit Material(std::string shaderName = "Sprites/Default") : shader_(std::move(shaderName)) {}
    // A material drawing through `program`'s passes (never null).
    explicit Material(std::shared_ptr<const Shader> program);

    // The shared material sprites draw with unless given their own.
    [[nodiscard]] static const std::shared_ptr<Material>& defaultSprite();

    [[nodiscard]] const std::string& shader() const { return shader_; }
    // The full-screen shader this material draws with; nullptr for the sprite shader.
    [[nodiscard]] const std::shared_ptr<const Shader>& shaderProgram() const { return program_; }
    // Number of passes of the shader; the sprite shader has one.
    [[nodiscard]] int passCount() const { return program_ ? program_->passCount() : 1; }
    // Draws with the shader `like` draws with from now on; this material's properties (its tint,
    // its textures) stay as they are.
    void SetShader(const Material& like) {
        shader_ = like.shader_;
        program_ = like.program_;
    }

    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    // 0 when the property was never set.
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 value) { vectors_[std::string(name)] = value; }
    [[nodiscard]] Vector4 GetVector(std::string_view name) const;
    void SetColor(std::string_view name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    // White when never set, so an untouched material leaves colours alone.
    [[nodiscard]] Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    [[nodiscard]] std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    // A render texture as a texture property. The material keeps only the target's identity, so a
    // temporary given back to the pool is no danger: a target that no longer exists samples as
    // transparent black.
    void SetTexture(std::string_view name, const RenderTexture& texture);
    // The identity (RenderTexture::id) of the render texture set under `name`; 0 when none.
    [[nodiscard]] std::uint64_t GetRenderTextureId(std::string_view name) const;
    [[nodiscard]] bool HasProperty(std::string_view name) const;

    // "_Color", the tint sprites use.
    [[nodiscard]] Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

    [[nodiscard]] const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    [[nodiscard]] const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& textures() const {
        return textures_;
    }
    [[nodiscard]] const std::map<std::string, std::uint64_t, std::less<>>& renderTextures() const {
        return renderTextures_;
    }

    HideFlags hideFlags = HideFlags::None;

private:
    std::string shader_;
    std::shared_ptr<const Shader> program_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
    std::map<std::string, std::uint64_t, std::less<>> renderTextures_;
};

}  // namespace canopy
