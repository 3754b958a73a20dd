#include "game/flow/views/ToastScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace canopy {

void ToastScript::Show(const std::string& text, float seconds) {
    if (Text* label = gameObject().GetComponentInChildren<Text>(true)) {
        label->SetText(text);
    }
    left_ = seconds;
    SetShown(true);
}

void ToastScript::SetShown(bool shown) {
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        transform().GetChild(i).gameObject().SetActive(shown);
    }
}

void ToastScript::Update() {
    if (left_ <= 0) {
        return;
    }
    left_ -= Time::unscaledDeltaTime;
    if (left_ <= 0) {
        SetShown(false);
    }
}

}  // namespace canopy
