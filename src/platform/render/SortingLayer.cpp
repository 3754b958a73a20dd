/*
 * Translates between layer names and their positions in one fixed table; the position is the value
 * renderers store and sort by.
 */
#include "platform/render/SortingLayer.h"

#include <array>
#include <stdexcept>

namespace canopy {
namespace {
// Position is meaning here: "Background" is 0 and "UI" is 5. SortingLayer::kDefault is 1 and must
// keep pointing at "Default" if names are inserted.
constexpr std::array<std::string_view, 6> kLayers = {"Background", "Default", "TreeTrunkGrass",
                                                     "Character",  "Effect",  "UI"};
}  // namespace

std::span<const std::string_view> SortingLayer::names() {
    return kLayers;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    for (std::size_t i = 0; i < kLayers.size(); ++i) {
        if (kLayers[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SortingLayer::RequireLayer(std::string_view name) {
    const int value = GetLayerValueFromName(name);
    if (value < 0) {
        throw std::invalid_argument("unknown sorting layer \"" + std::string(name) + "\"");
    }
    return value;
}

std::string_view SortingLayer::NameOf(int value) {
    // An out-of-range value gives an empty view, not an exception.
    if (value < 0 || value >= static_cast<int>(kLayers.size())) {
        return {};
    }
    return kLayers[static_cast<std::size_t>(value)];
}

}  // namespace canopy
