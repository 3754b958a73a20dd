/*
 * Forwards both kinds of blit to the render device of whichever engine is current at the call; a
 * null material asks the device for the plain copy.
 */
#include "platform/render/Graphics.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace canopy {

void Graphics::Blit(const RenderTexture& source, const RenderTexture& destination) {
    Engine::Current().GetSystem<RenderSystem>().device().Blit(source, destination, nullptr, 0);
}

void Graphics::Blit(const RenderTexture& source, const RenderTexture& destination, const Material& material,
                    int pass) {
    Engine::Current().GetSystem<RenderSystem>().device().Blit(source, destination, &material, pass);
}

}  // namespace canopy
