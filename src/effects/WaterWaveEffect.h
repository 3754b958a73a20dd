#pragma once
// A ripple where the player touches: while the primary pointer is held, the ripple restarts under it
// every frame; after release it grows at `waveSpeed` at full strength for `waveLastTime` seconds,
// then fades out over `waveFadeoutTime` seconds. WaveStart starts one anywhere from code.
//
// `followPointer` (ours, true by default) lets a caller that starts ripples itself — the duel, whose
// player drags to aim — keep the pointer from starting them.
#include "effects/PostEffectBase.h"
#include "platform/render/Material.h"

namespace canopy {

class WaterWaveEffect final : public PostEffectBase {
public:
    WaterWaveEffect() = default;
    WaterWaveEffect(const WaterWaveEffect&) = default;

    float distanceFactor = 60;
    float timeFactor = -30;
    float totalFactor = 1;
    float waveWidth = 0.3f;
    float waveSpeed = 0.3f;
    float waveStartTime = 0;
    Vector4 startPos{0.5f, 0.5f, 0, 0};
    // The strength handed to the shader; falls to 0 after a touch ends.
    float totalFactorNow = 1;
    float waveLastTime = 0.3f;
    float waveFadeoutTime = 0.1f;
    float waveLastTimeLeft = 0.3f;
    float waveFadeoutTimeLeft = 0.1f;
    bool followPointer = true;

    // A ripple from screen pixel (x, y) now, at full strength.
    void WaveStart(float x, float y);

    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

protected:
    void Update() override;
};

}  // namespace canopy
