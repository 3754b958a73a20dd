#pragma once
// A slot of an armature's data: a drawing place attached to a bone, with the displays it can show
// and the one it shows in the setup pose (-1: none). Slots are listed in draw order, back to front.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/skeleton/DisplayData.h"

namespace canopy {

struct SlotData {
    std::string name;
    int bone = 0;
    std::vector<DisplayData> displays;
    int defaultDisplay = 0;
    Color color = Color::white();

    // Index of the display named `displayName`, or -1.
    [[nodiscard]] int FindDisplay(std::string_view displayName) const {
        for (std::size_t i = 0; i < displays.size(); ++i) {
            if (displays[i].name == displayName) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

}  // namespace canopy
