#pragma once
// Fades an interface text in or out after a delay, from the alpha it has when the fade first
// runs, then removes itself (a finished fade-out also hides the object). A fade-in ends at full
// opacity. Each call adds a new animator. Seconds of scaled game time.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace canopy {

class UITextFade final : public Behaviour {
public:
    UITextFade() = default;
    UITextFade(const UITextFade&) = default;

    bool IsFadeOut = true;
    Ref<Text> sprite;
    float DelayTime = 1.2f;
    float AniTime = 0.5f;
    float AniTimeLeft = 0;
    float StartAlapha = 1;  // taken from the text on the first frame

    static UITextFade* AddFadeIn(Text* text, float time, float delayTime);
    static UITextFade* AddFadeOut(Text* text, float time, float delayTime);
    static void RemoveFade(Text* text);

    void RemoveAni();

protected:
    void Start() override;
    void Update() override;

private:
    static UITextFade* Add(Text* text, bool fadeOut, float time, float delayTime);
};

}  // namespace canopy
