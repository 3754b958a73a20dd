#pragma once
// The static settings the framework and the game read. A module of its own that links only the reset
// registry, so the lowest modules (the diagnostics in scene/log read DEBUGGING, the position helpers in util
// the screen and camera sizes) can link it.
#include <string_view>

#include "platform/process/ResetRegistry.h"

namespace canopy {

class AppConfig {
public:
    // The design screen in pixels.
    static constexpr int MANUAL_WIDTH = 720;
    static constexpr int MANUAL_HEIGHT = 1280;
    // The default folder of the config tables, a resource path prefix.
    static constexpr std::string_view FOLDER_DATACONFIG = "GameConfigData/";
    // The number of designed levels in the level table; player progress answers it as GetLevelSum.
    static constexpr int LEVEL_SUM = 100;

    // Set once at program start. DEBUGGING switches the framework's assertions on; off when shipped.
    static inline bool DEBUGGING = false;
    // Half the visible height in world units at the design size (1280 px over 12.8 units).
    static inline float CameraSize = 6.4f;
    // The design screen height used by the position helpers.
    static inline int SCREEN_HEIGHT = 1280;

private:
    static inline const bool settingsReset_ = ResetRegistry::Add("AppConfig", [] {
        DEBUGGING = false;
        CameraSize = 6.4f;
        SCREEN_HEIGHT = 1280;
    });
};

}  // namespace canopy
