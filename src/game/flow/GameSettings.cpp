/*
 * Passes each setting straight through PlayerPrefs and holds no copy, so the next read sees a
 * change. Volumes are clamped on the way in and on the way out: a stored 250 reads as 100, and a
 * step below 0 stores 0.
 */
#include "game/flow/GameSettings.h"

#include <algorithm>

#include "platform/prefs/PlayerPrefs.h"

namespace canopy {
namespace {

int Percent(const char* key) {
    return std::clamp(PlayerPrefs::GetInt(key, 100), 0, 100);
}

bool Switch(const char* key, bool fallback) {
    // Any number but 0 counts as on, so a stored 7 reads as true.
    return PlayerPrefs::GetInt(key, fallback ? 1 : 0) != 0;
}

}  // namespace

int GameSettings::MusicVolume() {
    return Percent(kMusicVolume);
}

void GameSettings::SetMusicVolume(int percent) {
    PlayerPrefs::SetInt(kMusicVolume, std::clamp(percent, 0, 100));
}

int GameSettings::EffectsVolume() {
    return Percent(kEffectsVolume);
}

void GameSettings::SetEffectsVolume(int percent) {
    PlayerPrefs::SetInt(kEffectsVolume, std::clamp(percent, 0, 100));
}

bool GameSettings::Vibration() {
    return Switch(kVibration, true);
}

void GameSettings::SetVibration(bool on) {
    PlayerPrefs::SetInt(kVibration, on ? 1 : 0);
}

bool GameSettings::ImageEffects() {
    return Switch(kImageEffects, true);
}

void GameSettings::SetImageEffects(bool on) {
    PlayerPrefs::SetInt(kImageEffects, on ? 1 : 0);
}

bool GameSettings::ReducedMotion() {
    return Switch(kReducedMotion, false);
}

bool GameSettings::IsFlash(std::string_view effect) {
    // The match is exact and case-sensitive; an effect under another name is not treated as a
    // flash.
    return effect == "HIT1" || effect == "HIT2";
}

void GameSettings::SetReducedMotion(bool on) {
    PlayerPrefs::SetInt(kReducedMotion, on ? 1 : 0);
}

}  // namespace canopy
