#pragma once
// Text colours set up once and handed out by number: 1 and 2 are color1 and color2, 3 and more
// read colorList from its entry 1 on (entry num - 2, so entry 0 is never handed out); any number
// without a colour gives black.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace canopy {

class TextColorSetting final : public Component {
public:
    TextColorSetting() = default;
    TextColorSetting(const TextColorSetting&) = default;

    Color color1 = Color::white();
    Color color2 = Color::white();
    std::vector<Color> colorList;

    [[nodiscard]] Color GetColorByNum(int num) const;
    [[nodiscard]] Color color3() const { return GetColorByNum(3); }
    [[nodiscard]] Color color4() const { return GetColorByNum(4); }
    [[nodiscard]] Color color5() const { return GetColorByNum(5); }
};

}  // namespace canopy
