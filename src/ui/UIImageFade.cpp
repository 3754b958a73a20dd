/*
 * Fades an image by rewriting its alpha each frame once a delay has run out. The static adders set
 * up the component and put the image at its opening alpha straight away, so it already looks right
 * during the delay. Update then counts down DelayTime, advances AniTimeLeft and finishes through
 * RemoveAni.
 */
#include "ui/UIImageFade.h"

#include "objects/CompmentHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {
namespace {
void SetAlpha(Graphic& g, float a) {
    Color c = g.color();
    c.a = a;
    g.SetColor(c);
}
}  // namespace

UIImageFade* UIImageFade::AddFadeIn(Image* image, float time, float delayTime) {
    if (image == nullptr) {
        return nullptr;
    }
    auto& fade = CompmentHelper::GetOrAddCompment<UIImageFade>(image->gameObject());
    fade.sprite = image;
    fade.IsFadeOut = false;
    fade.AniTime = time;
    fade.DelayTime = delayTime;
    SetAlpha(*image, 0);
    return &fade;
}

void UIImageFade::AddFadeOut(Image* image, float time, float delayTime) {
    if (image == nullptr) {
        return;
    }
    auto& fade = CompmentHelper::GetOrAddCompment<UIImageFade>(image->gameObject());
    fade.sprite = image;
    fade.IsFadeOut = true;
    fade.AniTime = time;
    fade.DelayTime = delayTime;
    SetAlpha(*image, 1);
}

void UIImageFade::RemoveFade(UIImageFade* animator) {
    if (animator == nullptr) {
        return;
    }
    if (auto* own = animator->gameObject().GetLiveComponent<UIImageFade>()) {
        // Destroyed directly and not through RemoveAni, so a cancelled fade-out leaves its object
        // active.
        Object::Destroy(own);
    }
}

// Also runs when the image is missing, so a fade-out without its image still hides the object.
void UIImageFade::RemoveAni() {
    Object::Destroy(this);
    if (IsFadeOut) {
        gameObject().SetActive(false);
    }
}

void UIImageFade::Start() {
    if (sprite == nullptr) {
        RemoveAni();
    }
}

void UIImageFade::Update() {
    if (IsDestroyPending()) {
        return;
    }
    // The frame that uses up the delay returns as well, and its surplus is dropped: with 0.01 left
    // and a frame of 0.02, fading starts on the next update.
    if (DelayTime > 0) {
        DelayTime -= Time::deltaTime;
        return;
    }
    Image* image = sprite.get();
    if (image == nullptr) {
        RemoveAni();
        return;
    }
    AniTimeLeft += Time::deltaTime;
    const float t = AniTimeLeft;
    if (t >= AniTime) {
        SetAlpha(*image, IsFadeOut ? 0 : StartAlapha);
        RemoveAni();
        return;
    }
    const float p = t / AniTime;
    // With StartAlapha 1, AniTime 0.5 and t = 0.125, p is 0.25: a fade-out shows 0.75, a fade-in
    // 0.25.
    SetAlpha(*image, IsFadeOut ? StartAlapha * (1 - p) : StartAlapha * p);
}

}  // namespace canopy
