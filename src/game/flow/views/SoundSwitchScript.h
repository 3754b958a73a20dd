#pragma once
// The sound on/off button: one switch for effects and music together. It is the effects manager's
// stored mute switch; the music switch and the sound players' switch follow it, at start (so the
// choice holds across restarts) and on every click. The button's label tells the state.
#include <string>

#include "platform/core/Behaviour.h"

namespace canopy {

class SoundSwitchScript final : public Behaviour {
public:
    static constexpr const char* kOnText = "SOUND ON";
    static constexpr const char* kOffText = "SOUND OFF";

    SoundSwitchScript() = default;
    SoundSwitchScript(const SoundSwitchScript&) = default;

    // Flips the switch (bound to the button's click).
    void OnClickSoundBtn();
    // Sets the music and sound-player switches from the stored one; the label too.
    static void ApplyStoredSwitch();
    [[nodiscard]] static bool IsSoundOn();

protected:
    void OnEnable() override { ShowState(); }
    void Start() override;

private:
    void ShowState();
};

}  // namespace canopy
