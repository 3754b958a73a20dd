#pragma once
// Image effects that add to the duel without changing its rules: a soft bloom over the world (what
// is bright enough to glow is the fire of a head-shot run and the level-won burst), and a short
// water ripple where a head shot the duel counts lands. Install puts both on the main camera with this
// component beside them; the ripple's effect is switched on only while a ripple runs, so the rest of the time
// it costs nothing.
#include <string>

#include "game/duel/DuelSignals.h"
#include "game/flow/GameSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace canopy {

class BloomEffect;
class GameManageScript;
class WaterWaveEffect;

class DuelEffects final : public Behaviour {
public:
    DuelEffects() = default;
    DuelEffects(const DuelEffects&) = default;

    // The preference that keeps the choice of --effects (the settings card's too): 1 on, 0 off.
    static constexpr const char* kPreferenceKey = GameSettings::kImageEffects;
    // Whether the effects are wanted: "on" or "off" is kept for later runs and answered; without a
    // choice ("") the kept one holds, on at first.
    static bool Wanted(const std::string& choice);

    // On the scene's main camera; nullptr when there is none.
    static DuelEffects* Install();
    // The duel's bloom: its shader and settings.
    static void SetUpBloom(BloomEffect& bloom);

    // Ripples started so far.
    [[nodiscard]] int ripples() const { return ripples_; }

    // Follows the player's switch (bloom and ripple on or off) and stops a finished ripple.
    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Judged(const ShotJudgement& shot);
    void ShootHead();

    Ref<GameManageScript> game_;
    WaterWaveEffect* water_ = nullptr;
    BloomEffect* bloom_ = nullptr;
    bool listening_ = false;
    int ripples_ = 0;
};

}  // namespace canopy
