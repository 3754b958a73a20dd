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

    Graphics::Blit(source, *a);
    material->SetColor("_colorThreshold", colorThreshold);
    Graphics::Blit(*a, *b, *material, 0);
    material->SetVector("_offsets", {0, scale, 0, 0});
    Graphics::Blit(*b, *a, *material, 1);
    material->SetVector("_offsets", {scale, 0, 0, 0});
    Graphics::Blit(*a, *b, *material, 1);
    material->SetTexture("_BlurTex", *b);
    material->SetColor("_bloomColor", bloomColor);
    material->SetFloat("_bloomFactor", bloomFactor);
    Graphics::Blit(source, destination, *material, 2);

    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
}

}  // namespace canopy
