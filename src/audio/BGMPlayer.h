#pragma once
// Background music: one clip once or looping, or a list of clips in order or in random order,
// after an optional delay. Every music player shares one audio source and one switch, so one piece
// sounds at a time: a player starting for the first time removes the source another left behind
// and plays on its own object.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {

// What a music player plays: its one clip once or looping, or its list of clips.
enum class AudioPlayType {
    SinglePlay_Once = 0,
    SinglePlay_Loop = 1,
    MultyPlay_Loop = 2,    // the list in order, from the first again after the last
    MultyPlay_Random = 3,  // the list in random order, never one index twice in a row
};

// Whether a music player is still in its delay (WaitPlaying) or has started its music.
enum class PlayingState { WaitPlaying = 0, Playing = 1 };

class BGMPlayer final : public Behaviour {
public:
    BGMPlayer() = default;
    BGMPlayer(const BGMPlayer&) = default;

    // The audio source now used for music, shared by every music player; none at first.
    static inline Ref<AudioSource> playingAudio;
    // The music switch shared by every music player.
    static inline bool IsMusicOn = true;
    // The music's volume (0 to 1), shared by every music player; SetMusicVolume also changes the
    // music playing now.
    static inline float MusicVolume = 1;
    static void SetMusicVolume(float volume);

private:
    static inline const bool sharedReset_ = ResetRegistry::Add("BGMPlayer", [] {
        playingAudio = Ref<AudioSource>();
        IsMusicOn = true;
        MusicVolume = 1;
    });

public:
    // Editor data.
    AudioPlayType PlayType = AudioPlayType::SinglePlay_Loop;
    float DelayTime = 0;  // seconds before the first clip
    std::shared_ptr<AudioClip> SingleClip;
    std::vector<std::shared_ptr<AudioClip>> MultyClips;
    int multPlayingindex = 0;

    PlayingState state = PlayingState::WaitPlaying;
    bool IsFirstPlay = true;

    // Applies IsMusicOn to the shared source: on starts its clip from the beginning, off stops it.
    static void FlushBGMPlaying();
    void StartPlay();
    [[nodiscard]] int GetNextIndex();
    void MoveToNextIndex();

protected:
    void Update() override;

private:
    [[nodiscard]] bool IsListMode() const {
        return PlayType == AudioPlayType::MultyPlay_Loop || PlayType == AudioPlayType::MultyPlay_Random;
    }
};

}  // namespace canopy
