#pragma once
// The settings card, opened from the main view and from the pause card: the music's and the
// effects' volumes apart (in steps of GameSettings::kVolumeStep), vibration, the image effects and
// reduced motion (no shake, no slow motion, no flashes), each kept in the preferences store as it
// is changed (GameSettings) and applied at once; the sound switch keeps its own meaning, all sound
// on or off. Its children show the state: the texts "MusicValue" and "EffectsValue", and the
// captions of the buttons "VibrationBtn", "ImageEffectsBtn" and "ReducedMotionBtn".
#include <string>

#include "platform/core/Behaviour.h"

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

private:
    void StepMusic(int steps);
    void StepEffects(int steps);
    void ShowState();
    void SetText(const char* child, const std::string& text);
};

}  // namespace canopy
