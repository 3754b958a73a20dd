/*
 * Places and animates a badge that shows a multiplier and then removes itself. Init is the entry
 * point: it asks LandingPlace for a spot that suits the starting scale, starts the shrink, fills
 * in the label and subscribes RemoveHint to the skeleton's completion event, which destroys the
 * object. Missing children or components are passed over, so a partial template still lands.
 */
#include "game/duel/HintUIScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/duel/TopHud.h"
#include "platform/core/GameObject.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/EventObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace canopy {

std::string HintUIScript::ShortestDecimal(float num) {
    // The fewest significant digits that read back as the same number (floating-point to_chars is
    // missing from the web build's library).
    char buffer[48];
    // The bound of 1e15 limits how long a plain whole number may get. Without this branch 100
    // would come out of the loop below as "1e+02".
    if (num == std::floor(num) && std::fabs(num) < 1e15f) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(num));
        return buffer;
    }
    // Nine significant digits are enough for a finite float to read back exactly. 2.5 fails with
    // one digit and stops at two.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(num));
        if (std::strtof(buffer, nullptr) == num) {
            break;
        }
    }
    return buffer;
}

Vector3 HintUIScript::LandingPlace() {
    const GameObject* canvasObject = GameObject::Find(TopHud::kCanvasName);
    const Canvas* canvas = canvasObject != nullptr ? canvasObject->GetComponent<Canvas>() : nullptr;
    if (canvas == nullptr) {
        return kPosition;
    }
    // Under the HUD, or under the canvas's top edge when there is none.
    const float under = TopHud::Bottom(canvas->size().y / 2);
    // The reach is scaled because the badge is largest when it starts: with a lower edge at 640, y
    // is 640 - 16 - 200 = 424.
    return {kPosition.x, under - kHudGap - kReach * kStartScale, 0};
}

void HintUIScript::Init(float num) {
    Transform& t = transform();
    t.SetLocalPosition(LandingPlace());
    t.SetLocalScale({kStartScale, kStartScale, kStartScale});
    Tween::Scale(t, 1.0f, kLandSeconds);

    if (Transform* label = t.Find("Text")) {
        if (auto* text = label->gameObject().GetComponent<Text>()) {
            text->SetText("x" + ShortestDecimal(num));
        }
    }
    if (Transform* skeleton = t.Find("Armature")) {
        auto* display = skeleton->gameObject().GetComponent<ArmatureComponent>();
        if (display != nullptr && display->armature() != nullptr) {
            display->animation().Play(kAnimation, 1);
            display->armature()->AddEventListener(EventObject::kComplete,
                                                  ArmatureListener::Bind(this, &HintUIScript::RemoveHint));
        }
    }
}

void HintUIScript::RemoveHint(const EventObject& event) {
    (void)event;
    Object::Destroy(gameObject());
}

}  // namespace canopy
