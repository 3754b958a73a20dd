/*
 * Hands the name to the live manager with checkAndroidPlay false, bypassing the bridge.
 */
#include "audio/SoundConfig.h"

#include "audio/SoundClipManager.h"

namespace canopy {

void SoundConfig::Play(std::string_view name) {
    if (SoundClipManager* manager = SoundClipManager::instance()) {
        manager->playGameSoundEffect(name, false);
    }
}

}  // namespace canopy
