/*
 * Holds the device-independent half of drawing: DrawRuns splits a batch into single Draw calls,
 * and Blit checks its arguments, then passes the work to the device's BlitPass once per shader
 * pass.
 */
#include "platform/render/RenderDevice.h"

#include <stdexcept>

#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace canopy {

void RenderDevice::DrawRuns(std::span<const SpriteBatchRun> runs, std::vector<SpriteVertex>& vertices) {
    for (const SpriteBatchRun& run : runs) {
        Draw(run, std::span<const SpriteVertex>(vertices.data() + static_cast<std::size_t>(run.firstQuad) * 4,
                                                static_cast<std::size_t>(run.quadCount) * 4));
    }
}

void RenderDevice::Blit(const RenderTexture& source, const RenderTexture& destination,
                        const Material* material, int pass) {
    if (source.isScreen()) {
        throw std::invalid_argument("Blit cannot read the screen");
    }
    if (&source == &destination) {
        throw std::invalid_argument("Blit cannot draw an image into itself");
    }
    const Shader* shader = material ? material->shaderProgram().get() : nullptr;
    // Only the upper bound is checked, since a negative pass means all of them.
    if (shader && pass >= shader->passCount()) {
        throw std::out_of_range("shader " + shader->name() + " has no pass " + std::to_string(pass));
    }
    if (shader && !SupportsShader(*shader)) {
        return;
    }
    // Counted once per Blit however many passes follow, and after the support check, so a blit
    // skipped for its shader is not taken for a write.
    if (watched_ != 0 && destination.id() == watched_) {
        ++watchedWrites_;
    }
    if (!shader) {
        // Without a shader program the requested pass has no meaning, so the device gets pass 0
        // and no material.
        BlitPass(source, destination, nullptr, 0);
    } else if (pass < 0) {
        for (int p = 0; p < shader->passCount(); ++p) {
            BlitPass(source, destination, material, p);
        }
    } else {
        BlitPass(source, destination, material, pass);
    }
}

}  // namespace canopy
