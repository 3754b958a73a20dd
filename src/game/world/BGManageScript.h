#pragma once
// The background: a 5 x 5 grid of tiles (7.2 x 12.8 world units each, the design screen) covering
// 36 x 64 units around the background's origin. Before the world scrolls, tiles that would end up
// more than half the grid away are moved to the far side, so the background never runs out.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class BGManageScript : public Behaviour {
public:
    static constexpr int kGrid = 5;
    static constexpr float kTileWidth = 7.2f;
    static constexpr float kTileHeight = 12.8f;
    static constexpr float kSpanX = 36.0f;  // kGrid tiles across
    static constexpr float kSpanY = 64.0f;  // kGrid tiles up and down
    static constexpr float kBoundY = 38.4f;
    // Just below 21.6 (half the span plus half a tile) on purpose: a tile sitting exactly on 21.6
    // after the move is wrapped as well.
    static constexpr float kBoundX = 21.599998f;

    BGManageScript() = default;
    BGManageScript(const BGManageScript&) = default;

    // One background tile (template).
    Ref<GameObject> BgPrefab;

    // Clears the background and lays the grid afresh.
    void InitBg();
    // Wraps tiles for a world move of (`moveX`, `moveY`) that is about to happen; moves nothing else.
    void AdjustPos(float moveX, float moveY);
};

}  // namespace canopy
