#pragma once
// Makes the bright parts of the camera's picture glow: what is brighter than `colorThreshold` is
// kept, tinted by `bloomColor`, at reduced size (read from the picture scaled down in the same
// pass), blurred along y then x, and added back scaled by `bloomFactor`. Four passes, three of
// them at the working size; two pooled temporaries per frame, given back at once.
//
// The working size is the frame's biggest cost after the scene: at half size (the default) the
// three small passes draw as many pixels as the combine, at a quarter a quarter of that.
#include "effects/PostEffectBase.h"
#include "platform/core/Color.h"

namespace canopy {

class BloomEffect final : public PostEffectBase {
public:
    BloomEffect() = default;
    BloomEffect(const BloomEffect&) = default;

    // The working images are the source size shifted right by this many bits (1: half each way);
    // never below 1 x 1, and a negative value counts as 0.
    std::int32_t downSample = 1;
    // Blur sample spacing, in texels of the working image.
    std::int32_t samplerScale = 1;
    Color colorThreshold{0.5f, 0.5f, 0.5f, 1.0f};
    Color bloomColor{1, 1, 1, 1};
    float bloomFactor = 0.5f;

    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

    // The shader's pass that keeps what is bright over a box of reads, for working images a quarter
    // of the source or smaller; without it, pass 0 does.
    static constexpr int kBoxThresholdPass = 3;
};

}  // namespace canopy
