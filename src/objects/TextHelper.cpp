/*
 * An absent optional leaves the shown text alone, whereas an empty string is a real value and
 * replaces it.
 */
#include "objects/TextHelper.h"

#include "platform/ui/Text.h"

namespace canopy {

void TextHelper::ChangeText(GameObject* textObject, const std::optional<std::string>& TextStrToChange) {
    if (!TextStrToChange || textObject == nullptr) {
        return;
    }
    if (auto* text = textObject->GetComponent<Text>()) {
        text->SetText(*TextStrToChange);
    }
}

}  // namespace canopy
