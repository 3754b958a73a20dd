/*
 * Each ripple passes through a hold and then a fade, both counted down in Update. WaveStart resets
 * the centre, the clock and both countdowns together, so a ripple can restart at any point.
 * OnRenderImage passes on the current strength and a radius taken from the time since the start.
 */
#include "effects/WaterWaveEffect.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"

namespace canopy {

void WaterWaveEffect::Update() {
    if (followPointer && Input::GetMouseButton(0)) {
        const Vector3 p = Input::mousePosition();
        WaveStart(p.x, p.y);
    }
    const float dt = Time::deltaTime;
    // The hold lasts until its countdown drops below 0; the fade begins on the update after that,
    // as only one branch runs per frame.
    if (waveLastTimeLeft >= 0) {
        waveLastTimeLeft -= dt;
    } else if (waveFadeoutTimeLeft > 0) {
        waveFadeoutTimeLeft = std::max(0.0f, waveFadeoutTimeLeft - dt);
        // Strength follows the share of fade time left: with totalFactor 1 and 0.05 of 0.1 seconds
        // left it is 0.5.
        if (totalFactorNow > 0) {
            // A fade of no length ends at once rather than dividing by zero.
            totalFactorNow =
                waveFadeoutTime > 0 ? totalFactor * (waveFadeoutTimeLeft / waveFadeoutTime) : 0.0f;
        }
    }
}

void WaterWaveEffect::WaveStart(float x, float y) {
    startPos = {x / static_cast<float>(Screen::width()), y / static_cast<float>(Screen::height()), 0, 0};
    waveStartTime = Time::time;
    waveLastTimeLeft = waveLastTime;
    waveFadeoutTimeLeft = waveFadeoutTime;
    totalFactorNow = totalFactor;
}

void WaterWaveEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    Material* material = _Material();
    if (material == nullptr) {
        return;
    }
    material->SetFloat("_distanceFactor", distanceFactor);
    material->SetFloat("_timeFactor", timeFactor);
    material->SetFloat("_totalFactor", totalFactorNow);
    material->SetFloat("_waveWidth", waveWidth);
    material->SetFloat("_curWaveDis", (Time::time - waveStartTime) * waveSpeed);
    material->SetVector("_startPos", startPos);
    Graphics::Blit(source, destination, *material);
}

}  // namespace canopy
