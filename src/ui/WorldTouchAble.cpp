#include "ui/WorldTouchAble.h"

#include "platform/input/Input.h"

namespace canopy {

void WorldTouchAble::OnTouchDown() {
    _IsTouchDown = true;
    onDown.Invoke();
}

void WorldTouchAble::OnTouchUp() {
    if (_IsTouchDown) {
        onClick.Invoke();
    }
}

void WorldTouchAble::BackToNormal() {
    _IsTouchDown = false;
    onBackToNormal.Invoke();
}

void WorldTouchAble::LateUpdate() {
    if (Input::GetMouseButtonUp(0)) {
        BackToNormal();
    }
}

}  // namespace canopy
