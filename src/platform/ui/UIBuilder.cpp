/*
 * Adds a new component to the object on each call, sets its starting values and returns it, so the
 * caller can go on changing anchors, font or wrapping.
 */
#include "platform/ui/UIBuilder.h"

#include <utility>

#include "platform/core/GameObject.h"

namespace canopy {

RectTransform& UIBuilder::AddRect(GameObject& o, Vector2 size, Vector2 at) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

Text& UIBuilder::AddLabel(GameObject& o, std::string text, int fontSize, Color color, TextAnchor align) {
    auto& label = o.AddComponent<Text>();
    label.SetText(std::move(text));
    label.fontSize = fontSize;
    label.alignment = align;
    label.SetColor(color);
    label.raycastTarget = false;
    return label;
}

}  // namespace canopy
