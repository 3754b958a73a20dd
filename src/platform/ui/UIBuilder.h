#pragma once
// The two steps that start nearly every interface element built in code: its rectangle, and a
// label that shows text without taking presses (so the button or panel under it gets them).
#include <string>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace canopy {

class GameObject;

class UIBuilder {
public:
    // A rectangle on `o`, `size` canvas units, at `at` from its anchors (the parent's centre unless
    // changed afterwards).
    static RectTransform& AddRect(GameObject& o, Vector2 size, Vector2 at = {});
    // A text on `o` that lets presses through to what lies under it.
    static Text& AddLabel(GameObject& o, std::string text, int fontSize, Color color,
                          TextAnchor align = TextAnchor::MiddleCenter);
};

}  // namespace canopy
