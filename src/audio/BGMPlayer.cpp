/*
 * Runs the music from Update, which counts down the delay, calls StartPlay once, and from then on
 * calls it again only in list mode, when the shared source has stopped. StartPlay takes its clip
 * from GetNextIndex and then lets MoveToNextIndex choose the following one, so during a clip
 * multPlayingindex already names the next. While IsMusicOn is false, Update does nothing, so the
 * delay stands still too.
 */
#include "audio/BGMPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "util/RandomHelper.h"

namespace canopy {

void BGMPlayer::SetMusicVolume(float volume) {
    MusicVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (AudioSource* source = playingAudio.get()) {
        source->SetVolume(MusicVolume);
    }
}

void BGMPlayer::FlushBGMPlaying() {
    AudioSource* source = playingAudio.get();
    if (source == nullptr) {
        return;
    }
    if (IsMusicOn) {
        source->volume = MusicVolume;
        source->Play();
    } else {
        source->Stop();
    }
}

void BGMPlayer::Update() {
    if (!IsMusicOn) {
        return;
    }
    if (state == PlayingState::Playing) {
        // A shared source that is gone (its object went with its scene) counts as stopped: the
        // list goes on, on this player's own object.
        if (IsListMode() && (!playingAudio || !playingAudio->isPlaying())) {
            StartPlay();
        }
        return;
    }
    // The frame that uses up the delay still returns, so music starts one frame later: with 0.03 s
    // left and frames of 0.02 s, the third frame starts it.
    if (DelayTime > 0) {
        DelayTime -= Time::deltaTime;
        return;
    }
    StartPlay();
    state = PlayingState::Playing;
}

void BGMPlayer::StartPlay() {
    if (!IsMusicOn) {
        return;
    }
    if (IsFirstPlay) {
        if (AudioSource* previous = playingAudio.get()) {
            previous->Stop();
            // The source removed here may sit on this very object, which is why the search below
            // skips sources with a pending destroy.
            Object::Destroy(previous);
            playingAudio = Ref<AudioSource>();
        }
        IsFirstPlay = false;
    }
    // The own object's source, passing over one that is being removed.
    AudioSource* source = nullptr;
    for (AudioSource* candidate : gameObject().GetComponents<AudioSource>()) {
        if (!candidate->IsDestroyPending()) {
            source = candidate;
            break;
        }
    }
    if (source == nullptr) {
        source = &gameObject().AddComponent<AudioSource>();
    }
    playingAudio = Ref<AudioSource>(source);
    source->volume = MusicVolume;

    if (!IsListMode()) {
        source->clip = SingleClip;
        source->loop = PlayType == AudioPlayType::SinglePlay_Loop;
        source->Play();
        return;
    }
    const int i = GetNextIndex();
    if (i < static_cast<int>(MultyClips.size())) {
        source->clip = MultyClips[static_cast<std::size_t>(i)];
        // A list of one clip loops in the source itself, so Update does not see it stop.
        source->loop = MultyClips.size() == 1;
        source->Play();
    }
    MoveToNextIndex();
}

int BGMPlayer::GetNextIndex() {
    if (!IsListMode()) {
        return 0;
    }
    if (multPlayingindex >= 0 && multPlayingindex < static_cast<int>(MultyClips.size())) {
        return multPlayingindex;
    }
    multPlayingindex = 0;
    return 0;
}

void BGMPlayer::MoveToNextIndex() {
    if (PlayType == AudioPlayType::MultyPlay_Loop) {
        ++multPlayingindex;
    } else if (PlayType == AudioPlayType::MultyPlay_Random) {
        int r = RandomHelper::RandIndex(static_cast<int>(MultyClips.size()));
        // A repeated draw moves one up. With three clips and index 2 drawn again, r becomes 3,
        // which GetNextIndex turns back into 0.
        if (r == multPlayingindex) {
            ++r;
        }
        multPlayingindex = r;
    }
}

}  // namespace canopy
