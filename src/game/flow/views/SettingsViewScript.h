#pragma once
// The settings card, opened from the main view and from the pause card: the music's and the
// effects' volumes apart (in steps of GameSettings::kVolumeStep), vibration, the image effects and
// reduced motion (no shake, no slow motion, no flashes), each kept in the preferences store as it
// is changed (GameSettings) and applied at once; the sound switch keeps its own meaning, all sound
// on or off. Its children show the state: the texts "MusicValue" and "EffectsValue", and the
// captions of the buttons "VibrationBtn", "ImageEffectsBtn" and "ReducedMotionBtn".
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {

class SettingsViewScript final : public Behaviour {
public:
    static constexpr const char* kMusicValueChild = "MusicValue";
    static constexpr const char* kEffectsValueChild = "EffectsValue";
    static constexpr const char* kVibrationChild = "VibrationBtn";
    static constexpr const char* kImageEffectsChild = "ImageEffectsBtn";
    static constexpr const char* kReducedMotionChild = "ReducedMotionBtn";

    SettingsViewScript() = default;
    SettingsViewScript(const SettingsViewScript&) = default;

    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const;
    // Esc or P closes an open card, and that press does nothing else: the pause under it stays,
    // the main view under it does not quit. True while a card is open, and in the frame whose key
    // closed one, for the others that listen to those keys.
    [[nodiscard]] static bool HoldsBackKey();

    // The card's buttons.
    void MusicDown() { StepMusic(-1); }
    void MusicUp() { StepMusic(1); }
    void EffectsDown() { StepEffects(-1); }
    void EffectsUp() { StepEffects(1); }
    void ToggleVibration();
    void ToggleImageEffects();
    void ToggleReducedMotion();

    // Hands the stored volumes to the music and the effects and the vibration switch to the
    // haptics (at start, and after every change).
    static void ApplyStored();

protected:
    void Update() override;
    void OnDisable() override { open_ = false; }

private:
    static inline bool open_ = false;
    static inline int keyClosedFrame_ = -1;
    static inline const bool stateReset_ = ResetRegistry::Add("SettingsViewScript", [] {
        open_ = false;
        keyClosedFrame_ = -1;
    });
    void StepMusic(int steps);
    void StepEffects(int steps);
    void ShowState();
    void SetText(const char* child, const std::string& text);
};

}  // namespace canopy
