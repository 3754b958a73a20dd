/*
 * Children are tried in order, and a match without a Text does not end the search, so among
 * duplicate names the first with a Text is written.
 */
#include "game/flow/views/ViewTexts.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace canopy {

void ViewTexts::SetNumber(GameObject& view, std::string_view child, int value) {
    for (const auto& c : view.children()) {
        if (c->name != child) {
            continue;
        }
        if (auto* text = c->GetComponent<Text>()) {
            text->SetText(std::to_string(value));
            return;
        }
    }
}

}  // namespace canopy
