#include "effects/EffectShaders.h"

namespace canopy {
namespace {

const char* const kBloomThreshold = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _colorThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(_MainTex, v_uv).rgb;
    fragColor = vec4(clamp(c - _colorThreshold.rgb, 0.0, 1.0), 1.0);
}
)";

// Nine Gaussian taps read as five bilinear fetches between texel centres.
const char* const kBloomBlur = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _offsets;
out vec4 fragColor;
void main() {
    vec2 step = _offsets.xy * _MainTex_TexelSize.xy;
    vec3 sum = texture(_MainTex, v_uv).rgb * 0.2270270;
    sum += (texture(_MainTex, v_uv + step * 1.3846154).rgb +
            texture(_MainTex, v_uv - step * 1.3846154).rgb) * 0.3162162;
    sum += (texture(_MainTex, v_uv + step * 3.2307692).rgb +
            texture(_MainTex, v_uv - step * 3.2307692).rgb) * 0.0702703;
    fragColor = vec4(sum, 1.0);
}
)";

const char* const kBloomCombine = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _BlurTex;
uniform vec4 _bloomColor;
uniform float _bloomFactor;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_uv);
    vec3 glow = texture(_BlurTex, v_uv).rgb * _bloomColor.rgb * _bloomFactor;
    fragColor = vec4(base.rgb + glow, base.a);
}
)";

const char* const kWave = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Time;
uniform float _distanceFactor;
uniform float _timeFactor;
uniform float _totalFactor;
uniform float _waveWidth;
uniform float _curWaveDis;
uniform vec4 _startPos;
out vec4 fragColor;
void main() {
    vec2 aspect = vec2(_MainTex_TexelSize.z * _MainTex_TexelSize.y, 1.0);
    vec2 dv = (_startPos.xy - v_uv) * aspect;
    float dis = length(dv);
    float ring = _waveWidth > 0.0 ? clamp(1.0 - abs(_curWaveDis - dis) / _waveWidth, 0.0, 1.0) : 0.0;
    float wave = sin(dis * _distanceFactor + _Time * _timeFactor) * _totalFactor * 0.01;
    vec2 dir = dis > 1e-5 ? dv / dis : vec2(0.0);
    fragColor = texture(_MainTex, v_uv + dir / aspect * wave * ring);
}
)";

}  // namespace

const std::shared_ptr<const Shader>& EffectShaders::Bloom() {
    static const std::shared_ptr<const Shader> shader = std::make_shared<const Shader>(
        "Effects/Bloom", std::vector<std::string>{kBloomThreshold, kBloomBlur, kBloomCombine});
    return shader;
}

const std::shared_ptr<const Shader>& EffectShaders::Wave() {
    static const std::shared_ptr<const Shader> shader =
        std::make_shared<const Shader>("Effects/Wave", std::vector<std::string>{kWave});
    return shader;
}

}  // namespace canopy
