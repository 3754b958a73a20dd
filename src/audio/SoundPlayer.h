#pragma once
// Plays one clip when its object is created (optionally after a delay) or on each click of a
// button, on its own object or on a short-lived object made for the purpose; the Android sound
// bridge may play it instead. Nothing sounds until someone switches IsSoundEffectOn on.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {

// When a sound player plays its clip.
enum class SoundEffectPlayType {
    PlayAtStart = 0,  // when created, after DelayTime
    PlayOnClick = 1,  // on each click of `button`
};

class SoundPlayer final : public Behaviour {
public:
    SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = default;

    // The switch shared by every sound player; while false they play nothing.
    static inline bool IsSoundEffectOn = false;

private:
    static inline const bool switchReset_ =
        ResetRegistry::Add("SoundPlayer", [] { IsSoundEffectOn = false; });

public:
    // Editor data.
    SoundEffectPlayType playtype = SoundEffectPlayType::PlayAtStart;
    float DelayTime = 0;  // seconds before playing, for PlayAtStart
    std::shared_ptr<AudioClip> audioClip;
    Ref<GameObject> button;  // the clickable object for PlayOnClick; the own object when unset
    bool IsNeedCreateNewObject = false;
    float newObjectdeadTime = 5;  // seconds the temporary object lives
    bool DontUseAndroidSoundPool = false;

    Ref<AudioSource> playingAudio;  // the player last used

    // Plays audioClip once.
    void StartPlay();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace canopy
