/*
 * Resolves a colour number through successive range checks, so zero, negative and too large
 * numbers all fall through to opaque black.
 */
#include "ui/TextColorSetting.h"

namespace canopy {

Color TextColorSetting::GetColorByNum(int num) const {
    if (num == 1) {
        return color1;
    }
    if (num == 2) {
        return color2;
    }
    if (num >= 3) {
        // Number 3 reads entry 1 and number 5 entry 3, which takes a list of at least four.
        const auto index = static_cast<std::size_t>(num - 2);
        if (index < colorList.size()) {
            return colorList[index];
        }
    }
    return Color(0, 0, 0, 1);
}

}  // namespace canopy
