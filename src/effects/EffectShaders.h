#pragma once
// The full-screen shaders of the image effects (GLSL ES 3.00; see platform/render/Shader.h for what
// every pass receives).
//
//   Bloom, four passes:
//     0  keeps what is brighter than "_colorThreshold" in any channel, in its own hue, scaled by
//        how far it lies past it; tinted by "_bloomColor"; one bilinear read of the source
//     1  a 7-tap Gaussian blur along "_offsets".xy (in texels of the source), read point-filtered
//     2  the source plus "_BlurTex" x "_bloomFactor"
//     3  pass 0 over the mean of four bilinear reads "_boxSpread" source texels from the centre
//        diagonally: the whole block under each texel of a working image a quarter of the size
//   Wave, one pass: displaces texture coordinates towards or away from "_startPos" by a sine of the
//     distance from it ("_distanceFactor" per unit, moving with "_Time" x "_timeFactor"), at
//     "_totalFactor" x 0.01 of the screen at most, on a ring of half-width "_waveWidth" around the
//     radius "_curWaveDis". Distances are in screen heights, so the ring is round on any screen.
#include <memory>

#include "platform/render/Shader.h"

namespace canopy {

class EffectShaders {
public:
    [[nodiscard]] static const std::shared_ptr<const Shader>& Bloom();
    [[nodiscard]] static const std::shared_ptr<const Shader>& Wave();
};

}  // namespace canopy
