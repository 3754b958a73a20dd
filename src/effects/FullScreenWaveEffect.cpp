/*
 * Update runs a cool-down and, each time it completes, RandWave picks a new centre and start time.
 * OnRenderImage works the ring's radius out from that start time, so no radius is stored between
 * frames. A new ripple replaces the current one, as both share startPos and waveStartTime.
 */
#include "effects/FullScreenWaveEffect.h"

#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "util/RandomHelper.h"

namespace canopy {

float FullScreenWaveEffect::NextInterval() const {
    return RandomHelper::Range(wavetTimeTickMin, wavetTimeTickMax);
}

void FullScreenWaveEffect::Start() {
    TimeTick.emplace(NextInterval());
}

void FullScreenWaveEffect::Update() {
    if (!TimeTick) {
        TimeTick.emplace(NextInterval());
    }
    TimeTick->Update(Time::deltaTime);
    if (TimeTick->IsColdDown()) {
        RandWave();
        // Counts from 0 again with a freshly drawn length, so the gaps between ripples vary.
        TimeTick->ResetCoolTime(NextInterval(), 0);
    }
}

void FullScreenWaveEffect::RandWave() {
    const float x = RandomHelper::Range(0.3f, 0.7f);
    const float y = RandomHelper::Range(0.3f, 0.7f);
    startPos = {x, y, 0, 0};
    waveStartTime = Time::time;
}

void FullScreenWaveEffect::WaveStart(float x, float y) {
    startPos = {x / static_cast<float>(Screen::width()), y / static_cast<float>(Screen::height()), 0, 0};
    waveStartTime = Time::time;
}

void FullScreenWaveEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    Material* material = _Material();
    if (material == nullptr) {
        return;
    }
    material->SetFloat("_distanceFactor", distanceFactor);
    material->SetFloat("_timeFactor", timeFactor);
    material->SetFloat("_totalFactor", totalFactor);
    material->SetFloat("_waveWidth", waveWidth);
    // The radius is elapsed time times speed: 2 seconds at 0.3 put the ring 0.6 screen heights
    // out.
    material->SetFloat("_curWaveDis", (Time::time - waveStartTime) * waveSpeed);
    material->SetVector("_startPos", startPos);
    Graphics::Blit(source, destination, *material);
}

}  // namespace canopy
