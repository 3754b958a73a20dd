#include "effects/EffectShaders.h"

namespace canopy {
namespace {

// The bloom passes compute at highp, which every GL ES 3 fragment stage has: the software
// rasteriser runs mediump arithmetic through conversions that cost it more than the arithmetic.
//
// Keeps the colour, in its own hue, scaled by how far its channel furthest past the threshold lies
// past it: a bright gold glows gold, not only in its red. The stores clamp to [0, 1] as they write
// the 8-bit image, so what lies under the threshold comes out black without a clamp here. The tint
// is linear, so it goes on here, before the blur, rather than at full size.
#define CANOPY_BLOOM_GLOW                                      \
    "    vec3 over = c - _colorThreshold.rgb;\n"               \
    "    float past = max(max(over.r, over.g), over.b);\n"     \
    "    fragColor = vec4(c * past * _bloomColor.rgb, 1.0);\n" \
    "}\n"

// One bilinear read averages the 2 x 2 texels around the working texel's centre: all of the
// picture under it when the working image is half its size.
const char* const kBloomThreshold = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _colorThreshold;
uniform vec4 _bloomColor;
out vec4 fragColor;
void main() {
    vec3 c = texture(_MainTex, v_uv).rgb;
)" CANOPY_BLOOM_GLOW;

// For smaller working images: four bilinear reads `_boxSpread` picture texels from the centre each
// way, which at a quarter of the size are the whole 4 x 4 block under the working texel.
const char* const kBloomThresholdBox = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _boxSpread;
uniform vec4 _colorThreshold;
uniform vec4 _bloomColor;
out vec4 fragColor;
void main() {
    vec2 d = _MainTex_TexelSize.xy * _boxSpread;
    vec3 c = (texture(_MainTex, v_uv - d).rgb + texture(_MainTex, v_uv + vec2(d.x, -d.y)).rgb +
              texture(_MainTex, v_uv + vec2(-d.x, d.y)).rgb + texture(_MainTex, v_uv + d).rgb) * 0.25;
)" CANOPY_BLOOM_GLOW;

#undef CANOPY_BLOOM_GLOW

// Seven taps `_offsets` texels apart of a Gaussian (sigma about 1.8 texels) cut at the third and
// renormalised. Each tap lands on a texel centre, so the effect reads the image with point
// filtering, which a software rasteriser does for much less than a bilinear read; a filtered read
// gives the same sums.
const char* const kBloomBlur = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _offsets;
out vec4 fragColor;
void main() {
    vec2 step = _offsets.xy * _MainTex_TexelSize.xy;
    vec3 sum = texture(_MainTex, v_uv).rgb * 0.2346;
    sum += (texture(_MainTex, v_uv + step).rgb + texture(_MainTex, v_uv - step).rgb) * 0.2011;
    sum += (texture(_MainTex, v_uv + 2.0 * step).rgb + texture(_MainTex, v_uv - 2.0 * step).rgb) * 0.1258;
    sum += (texture(_MainTex, v_uv + 3.0 * step).rgb + texture(_MainTex, v_uv - 3.0 * step).rgb) * 0.0558;
    fragColor = vec4(sum, 1.0);
}
)";

const char* const kBloomCombine = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _BlurTex;
uniform float _bloomFactor;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_uv);
    fragColor = vec4(base.rgb + texture(_BlurTex, v_uv).rgb * _bloomFactor, base.a);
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
        "Effects/Bloom",
        std::vector<std::string>{kBloomThreshold, kBloomBlur, kBloomCombine, kBloomThresholdBox});
    return shader;
}

const std::shared_ptr<const Shader>& EffectShaders::Wave() {
    static const std::shared_ptr<const Shader> shader =
        std::make_shared<const Shader>("Effects/Wave", std::vector<std::string>{kWave});
    return shader;
}

}  // namespace canopy
