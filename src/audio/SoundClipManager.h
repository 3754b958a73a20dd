#pragma once
// Short sound effects by name through one long-lived manager: a fixed ring of players (audio
// sources on child objects), a cache of clips by their own names, and the persisted mute switch.
// One manager is live at a time; a later one destroys its own object when it is created. The
// manager's object survives scene loads and carries the Android sound bridge.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {

class AndroidSoundCenter;

class SoundClipManager final : public Behaviour {
public:
    // The effects' volume (0 to 1), the sound players' too; set it with SetEffectsVolume, which also
    // changes the effects sounding now.
    static inline float EffectsVolume = 1;
    static void SetEffectsVolume(float volume);

private:
    static inline const bool volumeReset_ =
        ResetRegistry::Add("SoundClipManager.EffectsVolume", [] { EffectsVolume = 1; });

public:
    static constexpr const char* kMuteKey = "IsMuteSoundEffct";

    SoundClipManager() = default;
    SoundClipManager(const SoundClipManager&) = default;

    // The live manager, or nullptr.
    [[nodiscard]] static SoundClipManager* instance();

    // Editor data.
    std::vector<std::shared_ptr<AudioClip>> audioArray;  // cached when the manager is created
    std::vector<std::string> andriodAudioArray;          // files the Android bridge loads at its start
    int NumPlayer = 10;
    std::string soundFileDir = "sound/";
    Ref<AndroidSoundCenter> androidSound;  // asked first by playGameSoundEffect when set

    std::vector<Ref<AudioSource>> playerList;
    int FreePlayerIndex = 0;

    // The mute switch; setting it stores it at once in the preferences, and muting silences the
    // effects sounding now.
    [[nodiscard]] bool IsMuteSoundEffct() const { return _IsMuteSoundEffct; }
    void SetIsMuteSoundEffct(bool value);

    // Plays the effect named `soundFileName` (a bare file name in soundFileDir) on the next player
    // of the ring, loading and caching its clip on first use; nothing while muted. With
    // `checkAndroidPlay` the Android bridge may play it instead.
    void playGameSoundEffect(std::string_view soundFileName, bool checkAndroidPlay);
    // The next player of the ring, busy or not; nullptr without players.
    AudioSource* GetAFreePlayer();
    // The cached clip of `clip`'s name, caching `clip` (with its audio data) if that name is new.
    std::shared_ptr<AudioClip> GetLoadedClip(const std::shared_ptr<AudioClip>& clip);
    // The cached clip of that name, or nullptr; never loads.
    [[nodiscard]] std::shared_ptr<AudioClip> GetClip(std::string_view audioEffectName) const;
    // An effect source outside the ring (a sound player's) that volume changes and muting reach too.
    void FollowEffectSource(AudioSource& source);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _soundDictionary;
    std::vector<Ref<AudioSource>> followed_;              // the sound players' sources, pruned as they go
    std::set<std::string, std::less<>> reportedMissing_;  // names already said to have no clip
    bool _IsMuteSoundEffct = false;  // NOLINT(bugprone-reserved-identifier): the name the game's API gives it
};

}  // namespace canopy
