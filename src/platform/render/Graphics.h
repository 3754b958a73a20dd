#pragma once
// Full-screen drawing for image effects, on the current engine's render device.
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace canopy {

class Graphics {
public:
    // A plain scaled copy of `source` over the whole of `destination`.
    static void Blit(const RenderTexture& source, const RenderTexture& destination);
    // `source` drawn over `destination` through `pass` of the material's shader (-1: every pass in
    // turn). Draws nothing when the device does not support the shader. See RenderDevice::Blit.
    static void Blit(const RenderTexture& source, const RenderTexture& destination, const Material& material,
                     int pass = -1);
};

}  // namespace canopy
