#include "game/duel/TopHud.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

float TopHud::Bottom(float otherwise) {
    const GameObject* canvasObject = GameObject::Find(kCanvasName);
    const Canvas* canvas = canvasObject != nullptr ? canvasObject->GetComponent<Canvas>() : nullptr;
    const GameObject* hud = GameObject::Find(kHudName);
    if (canvas == nullptr || canvas->scaleFactor() <= 0 || hud == nullptr) {
        return otherwise;
    }
    bool found = false;
    float pixel = 0;
    for (const char* name : kPieces) {
        const Transform* piece = hud->transform().Find(name);
        if (piece == nullptr) {
            continue;
        }
        // Parents before children; a piece not shown yet (the score box, the pause button) has not
        // been laid out for this screen by the UI system, so it is laid out here first.
        for (RectTransform* rect : piece->gameObject().GetComponentsInChildren<RectTransform>(true)) {
            rect->ApplyLayout();
            Vector3 c[4];
            rect->GetWorldCorners(c);
            const float low = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
            pixel = found ? std::min(pixel, low) : low;
            found = true;
        }
    }
    if (!found) {
        return otherwise;
    }
    return (pixel - static_cast<float>(Screen::height()) / 2) / canvas->scaleFactor();
}

}  // namespace canopy
