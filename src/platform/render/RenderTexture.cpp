/*
 * Gives each render target a process-wide id and keeps a pool of temporary ones. An effect takes a
 * target with GetTemporary and may hand it back with ReleaseTemporary; EndFrameTemporaries then
 * reclaims the rest, ages the idle ones and drops the old. The pool owns its targets throughout,
 * so callers hold plain pointers.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace canopy {
namespace {
// The texture sits behind a unique_ptr, so pointers handed out stay valid when the vector grows or
// closes a gap.
struct Pooled {
    std::unique_ptr<RenderTexture> texture;
    bool inUse;
    int idleFrames;
};
std::vector<Pooled>& Pool() {
    // process-lifetime: render targets pooled for reuse by every engine of the process
    static std::vector<Pooled> pool;
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
    // process-lifetime: ids stay unique across engines, as the devices key their targets by them
    static std::atomic<std::uint64_t> next{1};
    // Checked before an id is drawn, so a refused size uses none up.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a render texture needs a positive size");
    }
    id_ = next++;
}

std::unique_ptr<RenderTexture> RenderTexture::ForScreen(int width, int height) {
    auto texture = std::make_unique<RenderTexture>(width, height);
    texture->screen_ = true;
    return texture;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height) {
    for (auto& entry : Pool()) {
        if (!entry.inUse && entry.texture->width() == width && entry.texture->height() == height) {
            entry.inUse = true;
            entry.idleFrames = 0;
            return entry.texture.get();
        }
    }
    Pool().push_back({std::make_unique<RenderTexture>(width, height), true, 0});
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

std::size_t RenderTexture::activeTemporaryCount() {
    return Pool().size() - idleTemporaryCount();
}

std::vector<std::uint64_t> RenderTexture::EndFrameTemporaries() {
    std::vector<std::uint64_t> dropped;
    auto& pool = Pool();
    for (auto& entry : pool) {
        // A target taken back here restarts at 0 and is dropped at the 121st later call in a row
        // that finds it idle; one released by hand during the frame already counts 1 at this call.
        if (entry.inUse) {
            entry.inUse = false;
            entry.idleFrames = 0;
        } else if (++entry.idleFrames > kIdleFramesKept) {
            // Noted now, because the erase below destroys the texture and its id with it.
            dropped.push_back(entry.texture->id());
        }
    }
    pool.erase(std::remove_if(pool.begin(), pool.end(),
                              [](const Pooled& p) { return p.idleFrames > kIdleFramesKept; }),
               pool.end());
    return dropped;
}

}  // namespace canopy
