/*
 * Keeps one sound switch in step across effects, music and the button's label. The mute flag in
 * SoundClipManager is the source: a click flips it, ApplyStoredSwitch copies it to the two static
 * switches, and ShowState then reads it again for the label.
 */
#include "game/flow/views/SoundSwitchScript.h"

#include "audio/BGMPlayer.h"
#include "audio/SoundClipManager.h"
#include "audio/SoundPlayer.h"
#include "game/flow/views/SettingsViewScript.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace canopy {

bool SoundSwitchScript::IsSoundOn() {
    const SoundClipManager* manager = SoundClipManager::instance();
    // Without a manager there is no stored mute, so sound counts as on.
    return manager == nullptr || !manager->IsMuteSoundEffct();
}

void SoundSwitchScript::ApplyStoredSwitch() {
    SettingsViewScript::ApplyStored();  // the volumes under the switch, and the vibration
    const bool on = IsSoundOn();
    SoundPlayer::IsSoundEffectOn = on;
    // The music is flushed only when its switch really changes, so applying an unchanged setting
    // leaves the playing piece alone.
    if (BGMPlayer::IsMusicOn != on) {
        BGMPlayer::IsMusicOn = on;
        BGMPlayer::FlushBGMPlaying();
    }
}

void SoundSwitchScript::Start() {
    ApplyStoredSwitch();
    ShowState();
}

void SoundSwitchScript::OnClickSoundBtn() {
    SoundClipManager* manager = SoundClipManager::instance();
    if (manager == nullptr) {
        return;
    }
    manager->SetIsMuteSoundEffct(!manager->IsMuteSoundEffct());
    ApplyStoredSwitch();
    ShowState();
}

void SoundSwitchScript::ShowState() {
    if (Text* label = gameObject().GetComponentInChildren<Text>()) {
        label->SetText(IsSoundOn() ? kOnText : kOffText);
    }
}

}  // namespace canopy
