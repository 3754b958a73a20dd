/*
 * Each button changes a value in GameSettings and then rewrites the captions from the store;
 * volumes and vibration also go through ApplyStored to reach the audio and the haptics. The card's
 * object carries what is seen, while the static open_ and keyClosedFrame_ let other key listeners
 * ask HoldsBackKey without having the card at hand.
 */
#include "game/flow/views/SettingsViewScript.h"

#include <string>

#include "audio/BGMPlayer.h"
#include "audio/SoundClipManager.h"
#include "game/flow/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace canopy {

void SettingsViewScript::ApplyStored() {
    // The store keeps whole percents and the players are given a fraction: 70 becomes 0.7.
    BGMPlayer::SetMusicVolume(static_cast<float>(GameSettings::MusicVolume()) / 100.0f);
    SoundClipManager::SetEffectsVolume(static_cast<float>(GameSettings::EffectsVolume()) / 100.0f);
    Haptics::SetEnabled(GameSettings::Vibration());
}

void SettingsViewScript::Open() {
    gameObject().SetActive(true);
    open_ = true;
    ShowState();
}

void SettingsViewScript::Close() {
    gameObject().SetActive(false);
    open_ = false;
}

bool SettingsViewScript::HoldsBackKey() {
    // Once a key has closed the card, open_ is already false for a listener that runs later in the
    // same frame; the frame number keeps that press claimed until the next frame.
    return open_ || keyClosedFrame_ == Time::frameCount;
}

void SettingsViewScript::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::P)) {
        Close();
        // Noted only when a key closes the card, since a direct call to Close leaves no key press
        // to hold back.
        keyClosedFrame_ = Time::frameCount;
    }
}

bool SettingsViewScript::IsOpen() const {
    return gameObject().activeSelf();
}

void SettingsViewScript::StepMusic(int steps) {
    // The setter clamps the result, so a stored 95 goes up to 100, and the next step down gives
    // 90, not 95.
    GameSettings::SetMusicVolume(GameSettings::MusicVolume() + steps * GameSettings::kVolumeStep);
    ApplyStored();
    ShowState();
}

void SettingsViewScript::StepEffects(int steps) {
    GameSettings::SetEffectsVolume(GameSettings::EffectsVolume() + steps * GameSettings::kVolumeStep);
    ApplyStored();
    ShowState();
}

void SettingsViewScript::ToggleVibration() {
    GameSettings::SetVibration(!GameSettings::Vibration());
    ApplyStored();
    ShowState();
}

void SettingsViewScript::ToggleImageEffects() {
    // ApplyStored is not needed here or for reduced motion, as it hands on only the volumes and
    // vibration.
    GameSettings::SetImageEffects(!GameSettings::ImageEffects());
    ShowState();
}

void SettingsViewScript::ToggleReducedMotion() {
    GameSettings::SetReducedMotion(!GameSettings::ReducedMotion());
    ShowState();
}

void SettingsViewScript::SetText(const char* child, const std::string& text) {
    Transform* t = transform().Find(child);
    // A missing child or label gives null and is skipped, so the rest of the card still updates.
    Text* label = t != nullptr ? t->gameObject().GetComponentInChildren<Text>(true) : nullptr;
    if (label != nullptr) {
        label->SetText(text);
    }
}

void SettingsViewScript::ShowState() {
    const auto onOff = [](bool on) { return on ? std::string(" ON") : std::string(" OFF"); };
    // Reads the value back from the store, so the text shows the clamped result and not the sum
    // that was asked for.
    SetText(kMusicValueChild, std::to_string(GameSettings::MusicVolume()) + "%");
    SetText(kEffectsValueChild, std::to_string(GameSettings::EffectsVolume()) + "%");
    SetText(kVibrationChild, "VIBRATION" + onOff(GameSettings::Vibration()));
    SetText(kImageEffectsChild, "IMAGE EFFECTS" + onOff(GameSettings::ImageEffects()));
    SetText(kReducedMotionChild, "REDUCED MOTION" + onOff(GameSettings::ReducedMotion()));
}

}  // namespace canopy
