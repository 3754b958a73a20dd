#pragma once
// The player's settings, kept in the preferences store beside the progress and the sound switch
// (which stays the effects manager's "IsMuteSoundEffct"): every read goes to the store and every
// write goes straight to it, so a choice holds across restarts and whoever asks later (the sound,
// the haptics, the duel's effects) reads the current one.
//
// | key             | kind                          | default |
// |-----------------|-------------------------------|---------|
// | "MusicVolume"   | integer percent, 0 to 100     | 100     |
// | "EffectsVolume" | integer percent, 0 to 100     | 100     |
// | "Vibration"     | 1 on, 0 off                   | 1       |
// | "ImageEffects"  | 1 on, 0 off (also --effects)  | 1       |
// | "ReducedMotion" | 1 on, 0 off                   | 0       |
//
// Reduced motion means no screen shake, no slow motion and no flashes. A stored value out of range
// (edited by hand, another program's) reads as the nearest one in range. Main thread only.

#include <string_view>

namespace canopy {

class GameSettings {
public:
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kEffectsVolume = "EffectsVolume";
    static constexpr const char* kVibration = "Vibration";
    static constexpr const char* kImageEffects = "ImageEffects";
    static constexpr const char* kReducedMotion = "ReducedMotion";
    // What the volume buttons step by.
    static constexpr int kVolumeStep = 10;

    [[nodiscard]] static int MusicVolume();
    static void SetMusicVolume(int percent);
    [[nodiscard]] static int EffectsVolume();
    static void SetEffectsVolume(int percent);
    [[nodiscard]] static bool Vibration();
    static void SetVibration(bool on);
    [[nodiscard]] static bool ImageEffects();
    static void SetImageEffects(bool on);
    [[nodiscard]] static bool ReducedMotion();
    static void SetReducedMotion(bool on);
    // Whether the duel's effect of this name is a flash of light (the white bursts where an arrow
    // strikes), which reduced motion leaves out.
    [[nodiscard]] static bool IsFlash(std::string_view effect);
};

}  // namespace canopy
