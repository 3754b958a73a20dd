#pragma once
// The branch shapes, "Prefab/Branch/Branch1" to "Branch4": OneTreeSide on the root (the point where
// the branch meets the trunk), the art growing to the left of it, and the child "Pos" whose |local x|
// is the stand point's distance from the trunk. The art's top surface is level with the root, where
// characters stand.
#include <array>
#include <string_view>

namespace canopy {

class BranchTemplates {
public:
    struct Shape {
        std::string_view path;
        std::string_view sprite;
        float standDistance;  // world units from the trunk's middle
    };
    // Stand points sit well clear of the trunk (its half width is 0.6) and short of the leafy tips.
    static constexpr std::array<Shape, 4> kShapes = {{
        {"Prefab/Branch/Branch1", "Image/world/branch_1", 1.5f},
        {"Prefab/Branch/Branch2", "Image/world/branch_2", 1.9f},
        {"Prefab/Branch/Branch3", "Image/world/branch_3", 1.3f},
        {"Prefab/Branch/Branch4", "Image/world/branch_4", 1.7f},
    }};
    static constexpr int kBranchOrder = 5;

    static void Register();
};

}  // namespace canopy
