#pragma once
// Writes a number into the Text on a named direct child of a view, the way both views show the
// stored progress. A missing child or text is passed over.
#include <string_view>

namespace canopy {

class GameObject;

class ViewTexts {
public:
    static void SetNumber(GameObject& view, std::string_view child, int value);
};

}  // namespace canopy
