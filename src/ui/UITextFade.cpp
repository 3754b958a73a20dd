/*
 * Fades a text linearly to alpha 0 or 1 after a delay. Both public adders go through Add, which
 * attaches and fills a component; Start samples the text's alpha, and Update waits, interpolates
 * from that sample and ends in RemoveAni.
 */
#include "ui/UITextFade.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

UITextFade* UITextFade::Add(Text* text, bool fadeOut, float time, float delayTime) {
    if (text == nullptr) {
        return nullptr;
    }
    auto& fade = text->gameObject().AddComponent<UITextFade>();
    fade.sprite = text;
    fade.IsFadeOut = fadeOut;
    fade.AniTime = time;
    fade.DelayTime = delayTime;
    return &fade;
}

UITextFade* UITextFade::AddFadeIn(Text* text, float time, float delayTime) {
    return Add(text, false, time, delayTime);
}

UITextFade* UITextFade::AddFadeOut(Text* text, float time, float delayTime) {
    return Add(text, true, time, delayTime);
}

void UITextFade::RemoveFade(Text* text) {
    if (text == nullptr) {
        return;
    }
    if (auto* fade = text->gameObject().GetLiveComponent<UITextFade>()) {
        // Skips RemoveAni, so stopping a fade-out early does not deactivate the object.
        Object::Destroy(fade);
    }
}

void UITextFade::RemoveAni() {
    Object::Destroy(this);
    if (IsFadeOut) {
        gameObject().SetActive(false);
    }
}

void UITextFade::Start() {
    if (sprite == nullptr) {
        RemoveAni();
        return;
    }
    // Sampled before the delay is counted down, so an alpha set by other code during the delay is
    // overwritten by the first fading step.
    StartAlapha = sprite->color().a;
}

void UITextFade::Update() {
    if (IsDestroyPending()) {
        return;
    }
    if (DelayTime > 0) {
        DelayTime -= Time::deltaTime;
        return;
    }
    Text* text = sprite.get();
    if (text == nullptr) {
        RemoveAni();
        return;
    }
    AniTimeLeft += Time::deltaTime;
    const float t = AniTimeLeft;
    const float s = StartAlapha;
    Color c = text->color();
    // Catches an AniTime of 0 before it is used as a divisor, and sets the exact end value instead
    // of a rounded one.
    if (t >= AniTime) {
        c.a = IsFadeOut ? 0 : 1;
        text->SetColor(c);
        RemoveAni();
        return;
    }
    // From alpha 0.6 with AniTime 2 and t = 0.5, fading out gives 0.6 - 0.25 * 0.6 = 0.45 and
    // fading in gives 0.6 + 0.5 * 0.4 / 2 = 0.7.
    c.a = IsFadeOut ? s - (t / AniTime) * s : s + t * (1 - s) / AniTime;
    text->SetColor(c);
}

}  // namespace canopy
