#pragma once
// Sends a circular ripple across the camera's picture from a random point every `wavetTimeTickMin`
// to `wavetTimeTickMax` seconds. The ripple's radius grows at `waveSpeed` screen heights a second
// from the moment it starts. Draws once per frame and allocates nothing per frame.
#include <optional>

#include "effects/PostEffectBase.h"
#include "events/CoolTime.h"
#include "platform/render/Material.h"

namespace canopy {

class FullScreenWaveEffect final : public PostEffectBase {
public:
    FullScreenWaveEffect() = default;
    FullScreenWaveEffect(const FullScreenWaveEffect&) = default;

    float distanceFactor = 60;
    float timeFactor = -30;
    float totalFactor = 1;
    float waveWidth = 0.3f;
    float waveSpeed = 0.3f;
    float wavetTimeTickMin = 1;
    float wavetTimeTickMax = 2;
    // The interval until the next ripple; made when the component first runs.
    std::optional<CoolTime> TimeTick;
    float waveStartTime = 0;
    // Ripple centre, 0..1 across and up the screen from its bottom-left corner; z and w 0.
    Vector4 startPos{0.5f, 0.5f, 0, 0};

    // A ripple from screen pixel (x, y) now.
    void WaveStart(float x, float y);
    // A ripple from a random point of the middle of the screen now.
    void RandWave();

    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

protected:
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] float NextInterval() const;
};

}  // namespace canopy
