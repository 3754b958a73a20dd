#pragma once
// A full-screen shader: one GLSL ES 3.00 fragment program per pass, drawn by Graphics::Blit over the
// whole destination. Every pass shares the device's vertex stage, which hands the fragment stage
//   in vec2 v_uv;            // 0..1 across the destination, origin at the bottom-left corner
// and each pass writes `out vec4` as its colour. The device sets these uniforms when the pass has them:
//   sampler2D _MainTex       the blit's source
//   vec4 _MainTex_TexelSize  (1 / width, 1 / height, width, height) of the source
//   float _Time              the global "_Time" (seconds of game time, set by the render system)
// then every property of the material by its name: floats as float, vectors as vec4, textures and
// render textures as sampler2D. Properties the program does not declare are skipped.
//
// A shader is plain data; whether a device can run it is the device's answer (RenderDevice::
// SupportsShader), since a GL driver may refuse a program another accepts.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class Shader {
public:
    Shader(std::string name, std::vector<std::string> passes);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int passCount() const { return static_cast<int>(passes_.size()); }
    // Fragment source of `pass` (0-based); throws std::out_of_range for a pass it does not have.
    [[nodiscard]] const std::string& pass(int pass) const;
    // Identity for the device's program cache; unique per shader for the process's life.
    [[nodiscard]] std::uint64_t id() const { return id_; }

    // Values every pass of every shader sees (as float uniforms) unless its material sets the same
    // name. 0 for a name never set.
    static void SetGlobalFloat(std::string_view name, float value);
    [[nodiscard]] static float GetGlobalFloat(std::string_view name);
    [[nodiscard]] static const std::map<std::string, float, std::less<>>& globalFloats();

private:
    std::string name_;
    std::vector<std::string> passes_;
    std::uint64_t id_;
};

}  // namespace canopy
