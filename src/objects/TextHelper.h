#pragma once
#include <optional>
#include <string>

#include "platform/core/GameObject.h"

namespace canopy {

// Sets the text of a user-interface text by its object, for callers that hold the object only.
class TextHelper {
public:
    // Sets the text of the object's user-interface text; nothing when the text, the object or its
    // text component is absent.
    static void ChangeText(GameObject* textObject, const std::optional<std::string>& TextStrToChange);
};

}  // namespace canopy
