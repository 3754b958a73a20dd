#pragma once
// Sorting layers: a fixed, ordered list. Lower layers draw first; within a layer, lower order in
// layer draws first. The list is the game's; adding a layer means adding a name here.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace canopy {

class SortingLayer {
public:
    // Layer names in draw order.
    [[nodiscard]] static std::span<const std::string_view> names();
    // The position of `name` in the list; -1 when there is no such layer. A constant name is worked
    // out when compiling.
    [[nodiscard]] static constexpr int GetLayerValueFromName(std::string_view name) {
        for (std::size_t i = 0; i < kLayers.size(); ++i) {
            if (kLayers[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The position of `name`; an unknown name is a mistake in data or code and throws
    // std::invalid_argument naming it (a silently misplaced sprite is much harder to find).
    [[nodiscard]] static int RequireLayer(std::string_view name);
    [[nodiscard]] static std::string_view NameOf(int value);
    static constexpr int kDefault = 1;

private:
    static constexpr std::array<std::string_view, 6> kLayers = {"Background", "Default", "TreeTrunkGrass",
                                                                "Character",  "Effect",  "UI"};
};

}  // namespace canopy
