#include "effects/BloomEffect.h"

#include <algorithm>

#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"

namespace canopy {

void BloomEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    Material* material = _Material();
    if (material == nullptr) {
        return;
    }
    const int shift = std::clamp(downSample, 0, 30);
    const int w = std::max(1, source.width() >> shift);
    const int h = std::max(1, source.height() >> shift);
    RenderTexture* a = RenderTexture::GetTemporary(w, h);
    RenderTexture* b = RenderTexture::GetTemporary(w, h);
    const auto scale = static_cast<float>(samplerScale);

    // How a blit reads each image, put back however the passes end: the pool hands the working
    // images to others, and the source belongs to the caller.
    struct FilterScope {
        RenderTexture& texture;
        FilterMode kept = texture.filterMode;
        ~FilterScope() { texture.filterMode = kept; }
    };
    const FilterScope scopes[] = {{source}, {*a}, {*b}};

    // The threshold reads the source straight into the working size, without a pass of its own
    // for the scaled copy. One bilinear read averages the 2 x 2 texels under a working texel at
    // half size. Smaller working images read the mean of four (pass 3, in a shader that has it):
    // with one read, a small bright spot glows or not by where it lies in its block, and flickers as
    // it moves.
    material->SetColor("_colorThreshold", colorThreshold);
    material->SetColor("_bloomColor", bloomColor);
    int threshold = 0;
    if (shift >= 2 && material->shaderProgram()->passCount() > kBoxThresholdPass) {
        threshold = kBoxThresholdPass;
        material->SetFloat("_boxSpread", static_cast<float>(1 << (shift - 2)));
    }
    Graphics::Blit(source, *b, *material, threshold);
    // The blur's taps fall on texel centres.
    a->filterMode = FilterMode::Point;
    b->filterMode = FilterMode::Point;
    material->SetVector("_offsets", {0, scale, 0, 0});
    Graphics::Blit(*b, *a, *material, 1);
    material->SetVector("_offsets", {scale, 0, 0, 0});
    Graphics::Blit(*a, *b, *material, 1);
    material->SetTexture("_BlurTex", *b);
    material->SetFloat("_bloomFactor", bloomFactor);
    // At equal sizes the combine reads the picture texel for texel: the nearest texel is what a
    // filtered read at the texel centres gives, for much less work on a software rasteriser.
    if (source.width() == destination.width() && source.height() == destination.height()) {
        source.filterMode = FilterMode::Point;
    }
    Graphics::Blit(source, destination, *material, 2);

    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
}

}  // namespace canopy
