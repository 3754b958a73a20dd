#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace canopy {
namespace {
struct Pooled {
    std::unique_ptr<RenderTexture> texture;
    bool inUse;
};
std::vector<Pooled>& Pool() {
    static std::vector<Pooled> pool;
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
    static std::atomic<std::uint64_t> next{1};
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a render texture needs a positive size");
    }
    id_ = next++;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height) {
    for (auto& entry : Pool()) {
        if (!entry.inUse && entry.texture->width() == width && entry.texture->height() == height) {
            entry.inUse = true;
            return entry.texture.get();
        }
    }
    Pool().push_back({std::make_unique<RenderTexture>(width, height), true});
    return Pool().back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    for (auto& entry : Pool()) {
        if (entry.texture.get() == texture) {
            entry.inUse = false;
            return;
        }
    }
}

std::size_t RenderTexture::idleTemporaryCount() {
    return static_cast<std::size_t>(
        std::count_if(Pool().begin(), Pool().end(), [](const Pooled& p) { return !p.inUse; }));
}

}  // namespace canopy
