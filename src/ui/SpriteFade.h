#pragma once
// Fades a world sprite in or out at once (no delay), from the alpha it has when the fade first
// runs; a fade-in ends at full opacity. Removes itself at the end; the object stays active.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace canopy {

class SpriteFade final : public Behaviour {
public:
    SpriteFade() = default;
    SpriteFade(const SpriteFade&) = default;

    bool IsFadeOut = true;
    Ref<SpriteRenderer> sprite;
    float AniTime = 0.5f;
    float AniTimeLeft = 0;
    float StartAlapha = 1;

    static SpriteFade* AddFadeIn(SpriteRenderer* sprite, float time);
    static SpriteFade* AddFadeOut(SpriteRenderer* sprite, float time);
    static void RemoveFade(SpriteRenderer* sprite);

    void RemoveAni();

protected:
    void Start() override;
    void Update() override;

private:
    static SpriteFade* Add(SpriteRenderer* sprite, bool fadeOut, float time);
};

}  // namespace canopy
