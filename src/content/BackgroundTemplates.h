#pragma once
// "Prefab/BgTile", one background tile the size of the design screen (7.2 x 12.8 units, tiling both
// ways), and "Prefab/Smoke", a drifting band of mist (SmokeScript) drawn over the tiles.
#include <string_view>

namespace canopy {

class BackgroundTemplates {
public:
    static constexpr std::string_view kTile = "Prefab/BgTile";
    static constexpr std::string_view kSmoke = "Prefab/Smoke";

    static void Register();
};

}  // namespace canopy
