/*
 * Drives a text's alpha through alternating dimming and brightening phases. Start picks the first
 * phase from the text's own alpha; after the delay, Update interpolates within the phase and flips
 * IsFadeOut at its end, carrying the final alpha over as the next start.
 */
#include "ui/UITextBlink.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

// Each call attaches another component without looking for one already there, while RemoveBlink
// destroys one per call.
UITextBlink* UITextBlink::AddBlink(Text* text, float OutTime, float InTime, float delayTime) {
    if (text == nullptr) {
        return nullptr;
    }
    auto& blink = text->gameObject().AddComponent<UITextBlink>();
    blink.sprite = text;
    blink.FadeOutTime = OutTime;
    blink.FadeInTime = InTime;
    blink.DelayTime = delayTime;
    return &blink;
}

void UITextBlink::RemoveBlink(Text* text) {
    if (text == nullptr) {
        return;
    }
    if (auto* blink = text->gameObject().GetLiveComponent<UITextBlink>()) {
        Object::Destroy(blink);
    }
}

void UITextBlink::Start() {
    if (sprite == nullptr) {
        sprite = GetComponent<Text>();
    }
    if (Text* text = sprite.get()) {
        StartAlapha = text->color().a;
        // Only an alpha of exactly 0 begins with brightening.
        IsFadeOut = StartAlapha != 0;
    }
}

void UITextBlink::Update() {
    Text* text = sprite.get();
    if (text == nullptr || IsDestroyPending()) {
        return;
    }
    if (DelayTime > 0) {
        DelayTime -= Time::deltaTime;
        return;
    }
    AniTimeLeft += Time::deltaTime;
    const float t = AniTimeLeft;
    const float length = IsFadeOut ? FadeOutTime : FadeInTime;
    const float s = StartAlapha;
    Color c = text->color();
    if (t >= length) {
        c.a = IsFadeOut ? MinAlpha : 1;
        AniTimeLeft = 0;
        IsFadeOut = !IsFadeOut;
        // The next phase must start from the alpha just set, or the text would jump.
        StartAlapha = c.a;
    } else {
        c.a = IsFadeOut ? s - (t / length) * (s - MinAlpha) : s + t * (1 - s) / length;
        // Lifts a text that started below MinAlpha: brightening from 0 over 0.5, t = 0.05 gives
        // 0.1, which becomes 0.2.
        c.a = std::max(c.a, MinAlpha);
    }
    text->SetColor(c);
}

}  // namespace canopy
