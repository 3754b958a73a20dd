#pragma once
// Fades an interface image in or out after a delay, then removes itself (a finished fade-out also
// hides the object). A fade-out starts from StartAlapha, a fade-in ends at it. Only alpha moves.
// Seconds of scaled game time.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace canopy {

class UIImageFade final : public Behaviour {
public:
    UIImageFade() = default;
    UIImageFade(const UIImageFade&) = default;

    bool IsFadeOut = true;
    Ref<Image> sprite;
    float DelayTime = 1.2f;  // counted down before the fade begins
    float AniTime = 0.5f;
    float AniTimeLeft = 0;  // time since the fade began, whatever the name says
    float StartAlapha = 1;

    // Reuses the animator already on the image's object (its elapsed time included) or adds one;
    // makes the image transparent at once.
    static UIImageFade* AddFadeIn(Image* image, float time, float delayTime);
    // The same lookup; makes the image opaque at once.
    static void AddFadeOut(Image* image, float time, float delayTime);
    // Destroys the animator on the object that holds `animator`; alpha stays as it is.
    static void RemoveFade(UIImageFade* animator);

    void RemoveAni();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace canopy
