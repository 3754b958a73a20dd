#pragma once
// A world sprite with a 2D box collider as a button: normal, pressed and greyed-out pictures
// (texture paths; an empty path leaves the picture as it is), an optional press scale, and down,
// up and click callbacks (one each). Driven by the engine's pointer notifications for its
// collider: a release anywhere after a press runs the up steps; a release over the object is also
// a click, which runs the up steps again and then the click callback.
#include <string>

#include "objects/ObjectClickTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ColliderPointerEvents.h"

namespace canopy {

class ObjectButton final : public Behaviour, public ColliderPointerHandler, public ObjectClickTarget {
public:
    ObjectButton() = default;
    ObjectButton(const ObjectButton&) = default;

    std::string normalPath;
    std::string clickDownPath;
    std::string GrayPath;
    Ref<SpriteRenderer> spr;  // unset: the renderer on the same object
    Callback<> clickcall;
    Callback<> mouseDownCall;
    Callback<> mouseUpCall;
    bool IsScaleType = false;
    float scaleRate = 1.2f;

    // Switches the collider (presses reach the button or not) and greys it out when off.
    void SetClickEnable(bool v);
    void SetGray(bool IsGray);
    void AddClick(Callback<> vcall) override { clickcall = std::move(vcall); }
    void AddDownUp(Callback<> vDownCall, Callback<> vUpCall) {
        mouseDownCall = std::move(vDownCall);
        mouseUpCall = std::move(vUpCall);
    }

    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Show(const std::string& path);
};

}  // namespace canopy
