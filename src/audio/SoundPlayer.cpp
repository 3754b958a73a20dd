/*
 * Decides when the clip plays and on which source. Awake either hooks StartPlay to a button or
 * plays at once, and Update handles only the delayed start; the component disables itself when its
 * automatic start is done. StartPlay needs a live SoundClipManager, which supplies the cached clip
 * and keeps track of the source.
 */
#include "audio/SoundPlayer.h"

#include "audio/AndroidSoundCenter.h"
#include "audio/SoundClipManager.h"
#include "objects/CompmentHelper.h"
#include "platform/core/Time.h"

namespace canopy {

void SoundPlayer::Awake() {
    if (playtype == SoundEffectPlayType::PlayOnClick) {
        // Disabled so that Update cannot play the clip without a click.
        SetEnabled(false);
        GameObject* target = button ? button.get() : &gameObject();
        // The button may outlive this player, so the callback holds a reference it can test
        // instead of a bare pointer.
        Ref<SoundPlayer> self(this);
        CompmentHelper::SetButtonCall(target, Callback<>::FromLambda([self] {
                                          if (self) {
                                              self->StartPlay();
                                          }
                                      }));
        return;
    }
    if (DelayTime <= 0) {
        StartPlay();
        SetEnabled(false);
    }
}

void SoundPlayer::Update() {
    if (DelayTime > 0) {
        DelayTime -= Time::deltaTime;
        // The frame that ends the delay plays at once: 0.05 s with frames of 0.02 s plays on the
        // third.
        if (DelayTime > 0) {
            return;
        }
    }
    StartPlay();
    SetEnabled(false);
}

void SoundPlayer::StartPlay() {
    SoundClipManager* manager = SoundClipManager::instance();
    if (!IsSoundEffectOn || !audioClip || manager == nullptr) {
        return;
    }
    // When the bridge plays the sound, no source is made and playingAudio keeps its old value.
    if (!DontUseAndroidSoundPool && AndroidSoundCenter::playSound(audioClip->name(), 1)) {
        return;
    }
    GameObject* target = &gameObject();
    if (IsNeedCreateNewObject) {
        target = &GameObject::Create("TempSoundPlayer");
        Object::Destroy(*target, newObjectdeadTime);
    }
    auto& source = CompmentHelper::GetOrAddCompment<AudioSource>(*target);
    playingAudio = Ref<AudioSource>(&source);
    source.clip = manager->GetLoadedClip(audioClip);
    source.volume = SoundClipManager::EffectsVolume;
    manager->FollowEffectSource(source);
    source.Play();
}

}  // namespace canopy
