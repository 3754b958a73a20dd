#pragma once
// Makes an interface text pulse without end between MinAlpha and full opacity: a visible text dims
// first, an invisible one brightens first. Only RemoveBlink (or destroying the object) stops it;
// the text keeps the alpha it had then.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace canopy {

class UITextBlink final : public Behaviour {
public:
    UITextBlink() = default;
    UITextBlink(const UITextBlink&) = default;

    bool IsFadeOut = true;  // the phase: true while dimming
    Ref<Text> sprite;       // unset: the text on the same object
    float DelayTime = 1.2f;
    float FadeInTime = 0.5f;
    float FadeOutTime = 0.5f;
    float MinAlpha = 0.2f;
    float AniTimeLeft = 0;  // time in the current phase
    float StartAlapha = 1;  // alpha at the start of the current phase

    static UITextBlink* AddBlink(Text* text, float OutTime, float InTime, float delayTime);
    static void RemoveBlink(Text* text);

    void RemoveAni() {}

protected:
    void Start() override;
    void Update() override;
};

}  // namespace canopy
