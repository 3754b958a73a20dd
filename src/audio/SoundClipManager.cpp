/*
 * Plays named effects by looking up a clip in the cache, loading it on a miss, and handing it to
 * the next source of a ring that Awake builds. Awake must win the claim to the shared live
 * instance before it fills the cache and the ring. Sources outside the ring join through
 * FollowEffectSource, so volume changes and muting walk two lists of weak references and skip the
 * entries whose source is gone.
 */
#include "audio/SoundClipManager.h"

#include "audio/AndroidSoundCenter.h"
#include "config/GameDataSave.h"
#include "objects/CompmentHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/LiveInstance.h"
#include "platform/log/Debug.h"

namespace canopy {

SoundClipManager* SoundClipManager::instance() {
    return LiveInstance<SoundClipManager>::Shared().Hold().get();
}

void SoundClipManager::Awake() {
    _IsMuteSoundEffct = GameDataSave::GetBool(kMuteKey);
    // A manager that loses the claim stops here, without clips or players of its own, since
    // callers reach the live one through instance().
    if (!LiveInstance<SoundClipManager>::Shared().ClaimOrStandDown(*this)) {
        return;
    }

    _soundDictionary.clear();
    for (const auto& clip : audioArray) {
        if (clip) {
            clip->LoadAudioData();
            // emplace keeps the first entry, so of two clips with the same name the earlier one in
            // audioArray is used.
            _soundDictionary.emplace(clip->name(), clip);
        }
    }
    playerList.clear();
    for (int i = 0; i < NumPlayer; ++i) {
        auto& player = GameObject::Create("SoundPlayer" + std::to_string(i), &transform());
        playerList.emplace_back(&player.AddComponent<AudioSource>());
    }
    CompmentHelper::GetOrAddCompment<AndroidSoundCenter>(gameObject());
}

void SoundClipManager::OnDestroy() {
    LiveInstance<SoundClipManager>::Shared().Release(*this);
}

void SoundClipManager::SetEffectsVolume(float volume) {
    // Stored before the manager is looked up, so the value holds without a live manager and later
    // effects start with it.
    EffectsVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    SoundClipManager* manager = instance();
    if (manager == nullptr) {
        return;
    }
    for (const auto& player : manager->playerList) {
        if (AudioSource* source = player.get()) {
            source->SetVolume(EffectsVolume);
        }
    }
    for (const auto& followed : manager->followed_) {
        if (AudioSource* source = followed.get()) {
            source->SetVolume(EffectsVolume);
        }
    }
}

void SoundClipManager::SetIsMuteSoundEffct(bool value) {
    _IsMuteSoundEffct = value;
    GameDataSave::SetBool(kMuteKey, value);
    // Unmuting only lets new effects through; those stopped by muting do not resume.
    if (!value) {
        return;
    }
    for (const auto& player : playerList) {
        if (AudioSource* source = player.get()) {
            source->Stop();
        }
    }
    for (const auto& followed : followed_) {
        if (AudioSource* source = followed.get()) {
            source->Stop();
        }
    }
}

void SoundClipManager::FollowEffectSource(AudioSource& source) {
    // Drops dead references and any earlier entry for this source, so the list holds each source
    // once and does not grow when the same one is played repeatedly.
    std::erase_if(followed_, [&](const Ref<AudioSource>& f) { return !f || f.get() == &source; });
    followed_.emplace_back(&source);
}

void SoundClipManager::playGameSoundEffect(std::string_view soundFileName, bool checkAndroidPlay) {
    if (_IsMuteSoundEffct) {
        return;
    }
    // The mute test stands above this line so that it covers the bridge as well as the ring.
    if (checkAndroidPlay && androidSound && androidSound->play(soundFileName)) {
        return;
    }
    std::shared_ptr<AudioClip> clip = GetClip(soundFileName);
    if (!clip) {
        const std::string path = soundFileDir + std::string(soundFileName);
        clip = AudioClip::Load(path);
        if (clip) {
            clip->LoadAudioData();
            // The key is the clip's own name, the same key Awake and GetLoadedClip use.
            _soundDictionary.emplace(clip->name(), clip);
        } else if (reportedMissing_.insert(std::string(soundFileName)).second) {
            Debug::LogWarning("SoundClipManager: no sound clip at " + path + "; it plays silently");
        }
    }
    // Without a clip the effect still takes its turn: the next player gets a null clip in place of
    // its old one.
    if (AudioSource* player = GetAFreePlayer()) {
        player->clip = clip;
        player->volume = EffectsVolume;
        player->Play();
    }
}

AudioSource* SoundClipManager::GetAFreePlayer() {
    if (playerList.empty()) {
        return nullptr;
    }
    if (FreePlayerIndex < 0 || FreePlayerIndex >= static_cast<int>(playerList.size())) {
        FreePlayerIndex = 0;
    }
    AudioSource* player = playerList[static_cast<std::size_t>(FreePlayerIndex)].get();
    // The index moves on without asking whether the player is busy. With 10 players, index 9 wraps
    // to 0, so the eleventh effect reuses the first player and replaces whatever it was sounding.
    ++FreePlayerIndex;
    if (FreePlayerIndex >= static_cast<int>(playerList.size())) {
        FreePlayerIndex = 0;
    }
    return player;
}

std::shared_ptr<AudioClip> SoundClipManager::GetLoadedClip(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) {
        return nullptr;
    }
    // The result may be a different object from the argument when another clip of that name was
    // cached first, so callers should play the returned clip.
    if (auto cached = GetClip(clip->name())) {
        return cached;
    }
    clip->LoadAudioData();
    _soundDictionary.emplace(clip->name(), clip);
    return clip;
}

std::shared_ptr<AudioClip> SoundClipManager::GetClip(std::string_view audioEffectName) const {
    const auto it = _soundDictionary.find(audioEffectName);
    return it == _soundDictionary.end() ? nullptr : it->second;
}

}  // namespace canopy
