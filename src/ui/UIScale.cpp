/*
 * Picks the scaler's match value once at start from the screen's aspect ratio: 1920 x 1080 gives
 * 1, 1080 x 1920 gives 0.
 */
#include "ui/UIScale.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"

namespace canopy {

void UIScale::Start() {
    const float r = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    if (auto* scaler = GetComponent<CanvasScaler>()) {
        scaler->matchWidthOrHeight = r >= 1.7777778f ? 1.0f : 0.0f;
    }
}

}  // namespace canopy
