/*
 * Turns layer names into values and back over the fixed list; an unknown name throws, while a
 * value out of range gives an empty name.
 */
#include "platform/render/SortingLayer.h"

#include <array>
#include <stdexcept>

namespace canopy {

std::span<const std::string_view> SortingLayer::names() {
    return kLayers;
}

int SortingLayer::RequireLayer(std::string_view name) {
    const int value = GetLayerValueFromName(name);
    if (value < 0) {
        throw std::invalid_argument("unknown sorting layer \"" + std::string(name) + "\"");
    }
    return value;
}

std::string_view SortingLayer::NameOf(int value) {
    // Value 1 gives "Default"; -1 and 6 give an empty view.
    if (value < 0 || value >= static_cast<int>(kLayers.size())) {
        return {};
    }
    return kLayers[static_cast<std::size_t>(value)];
}

}  // namespace canopy
