#include "app/effects/DuelEffects.h"

#include "content/SceneLookup.h"
#include "effects/BloomEffect.h"
#include "effects/EffectShaders.h"
#include "effects/WaterWaveEffect.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/ShootHeadScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/flow/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"

namespace canopy {

bool DuelEffects::Wanted(const std::string& choice) {
    if (!choice.empty()) {
        const bool on = choice == "on";
        GameSettings::SetImageEffects(on);
        return on;
    }
    return GameSettings::ImageEffects();
}

void DuelEffects::SetUpBloom(BloomEffect& bloom) {
    bloom.shader = EffectShaders::Bloom();
    // Only the hottest colours glow: the red of the fire and the burst, not the pale greens of the
    // canopy (red at most 0.72 there).
    bloom.colorThreshold = {0.8f, 0.9f, 0.9f, 1};
    bloom.bloomFactor = 2.0f;
    // The glow spreads about 12 px each way. Working at a quarter of the screen, taps a texel apart
    // reach that in a quarter of the pixels half size would draw, and every texel is read; at half
    // size they would have to be two texels apart, skipping every other one.
    bloom.downSample = 2;
    bloom.samplerScale = 1;
}

DuelEffects* DuelEffects::Install() {
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        return nullptr;
    }
    GameObject& on = camera->gameObject();
    BloomEffect& bloom = on.AddComponent<BloomEffect>();
    SetUpBloom(bloom);
    auto& water = on.AddComponent<WaterWaveEffect>();
    water.shader = EffectShaders::Wave();
    water.followPointer = false;  // the player drags to aim; ripples come from head shots only
    water.waveSpeed = 0.45f;
    water.waveWidth = 0.06f;
    water.totalFactor = 1.2f;
    water.waveLastTime = 0.35f;
    water.waveFadeoutTime = 0.15f;
    water.waveLastTimeLeft = -1;
    water.waveFadeoutTimeLeft = 0;
    water.totalFactorNow = 0;
    water.SetEnabled(false);
    auto& effects = on.AddComponent<DuelEffects>();
    effects.water_ = &water;
    effects.bloom_ = &bloom;
    effects.Update();
    return &effects;
}

// The ripple follows the controller's judgement, not the raw hit of a zone: an arrow that struck the
// body and touched the head on its way is a body hit, and ripples nothing.
void DuelEffects::OnEnable() {
    if (!listening_) {
        game_ = SceneLookup::Find().game;
        if (GameManageScript* game = game_.get()) {
            game->Signals.ShotJudged.Add(Callback<const ShotJudgement&>::Bind(this, &DuelEffects::Judged));
            listening_ = true;
        }
    }
}

void DuelEffects::OnDisable() {
    if (listening_) {
        if (GameManageScript* game = game_.get()) {
            game->Signals.ShotJudged.Remove(Callback<const ShotJudgement&>::Bind(this, &DuelEffects::Judged));
        }
        listening_ = false;
    }
}

void DuelEffects::Judged(const ShotJudgement& shot) {
    if (shot.zone == ShotZone::Head) {
        ShootHead();
    }
}

void DuelEffects::Update() {
    // The player's switch, which the settings card may turn at any time.
    const bool on = GameSettings::ImageEffects();
    if (bloom_ != nullptr && bloom_->enabled() != on) {
        bloom_->SetEnabled(on);
    }
    if (!on && water_ != nullptr && water_->enabled()) {
        water_->SetEnabled(false);
    }
    // The ripple has died away: stop drawing it.
    if (water_ != nullptr && water_->enabled() && water_->waveLastTimeLeft < 0 &&
        water_->totalFactorNow <= 0) {
        water_->SetEnabled(false);
    }
}

void DuelEffects::ShootHead() {
    const Camera* camera = Camera::main();
    const SceneLookup scene = SceneLookup::Find();
    // No ripple with the effects off, nor with reduced motion (it sweeps the whole picture).
    if (!GameSettings::ImageEffects() || GameSettings::ReducedMotion()) {
        return;
    }
    if (water_ == nullptr || camera == nullptr || scene.game == nullptr || scene.game->Target == nullptr) {
        return;
    }
    const auto* targets = scene.game->Target->GetComponent<TargetManageScript>();
    if (targets == nullptr || targets->Target == nullptr) {
        return;
    }
    const auto* head = targets->Target->GetComponentInChildren<ShootHeadScript>();
    if (head == nullptr) {
        return;
    }
    const Vector3 at = camera->WorldToScreenPoint(head->transform().position());
    water_->SetEnabled(true);
    water_->WaveStart(at.x, at.y);
    ++ripples_;
}

}  // namespace canopy
