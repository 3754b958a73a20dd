#pragma once
// "Prefab/Tree": TreeScript on the root, ten trunk pieces 6.4 units tall as its children, stacked to
// cover 64 units (-32 to 32) — exactly the span the forest wraps them by, so a wrapped trunk has no
// seam or gap. Each trunk look tiles top to bottom.
#include <string_view>

namespace canopy {

class TreeTemplates {
public:
    static constexpr std::string_view kTree = "Prefab/Tree";
    static constexpr int kPieces = 10;
    static constexpr float kPieceHeight = 6.4f;
    static constexpr int kTrunkOrder = 10;  // over the branches' roots, in the same layer

    static void Register();
};

}  // namespace canopy
