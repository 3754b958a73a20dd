/*
 * Moves a sprite's alpha in a straight line over AniTime. The static adders attach a new component
 * to the sprite's own object and fill in its fields. Start then records the starting alpha, and
 * Update works from that value until the time is up and the component destroys itself. RemoveFade
 * ends a fade early, leaving the alpha where it stood.
 */
#include "ui/SpriteFade.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

SpriteFade* SpriteFade::Add(SpriteRenderer* sprite, bool fadeOut, float time) {
    if (sprite == nullptr) {
        return nullptr;
    }
    auto& fade = sprite->gameObject().AddComponent<SpriteFade>();
    fade.sprite = sprite;
    fade.IsFadeOut = fadeOut;
    fade.AniTime = time;
    return &fade;
}

SpriteFade* SpriteFade::AddFadeIn(SpriteRenderer* sprite, float time) {
    return Add(sprite, false, time);
}

SpriteFade* SpriteFade::AddFadeOut(SpriteRenderer* sprite, float time) {
    return Add(sprite, true, time);
}

void SpriteFade::RemoveFade(SpriteRenderer* sprite) {
    if (sprite == nullptr) {
        return;
    }
    if (auto* fade = sprite->gameObject().GetLiveComponent<SpriteFade>()) {
        Object::Destroy(fade);
    }
}

void SpriteFade::RemoveAni() {
    Object::Destroy(this);
}

void SpriteFade::Start() {
    if (sprite == nullptr) {
        RemoveAni();
        return;
    }
    StartAlapha = sprite->color().a;
}

void SpriteFade::Update() {
    SpriteRenderer* renderer = sprite.get();
    if (IsDestroyPending() || renderer == nullptr) {
        return;
    }
    AniTimeLeft += Time::deltaTime;
    const float t = AniTimeLeft;
    const float s = StartAlapha;
    Color c = renderer->color();
    // Tested before the division below, so an AniTime of 0 ends the fade on its first update.
    if (t >= AniTime) {
        c.a = IsFadeOut ? 0 : 1;
        renderer->SetColor(c);
        RemoveAni();
        return;
    }
    // From alpha 0.8 at half time, fading out gives 0.8 - 0.5 * 0.8 = 0.4 and fading in gives 0.8
    // + 0.5 * 0.2 = 0.9.
    c.a = IsFadeOut ? s - (t / AniTime) * s : s + t * (1 - s) / AniTime;
    renderer->SetColor(c);
}

}  // namespace canopy
