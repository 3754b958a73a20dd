/*
 * Turns touch calls into events, with _IsTouchDown linking a press to its later release.
 */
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

void WorldTouchAble::OnCloned(const CloneMap& map) {
    map.RemapListeners(onClick);
    map.RemapListeners(onDown);
    map.RemapListeners(onBackToNormal);
}

// Clearing the flag in the late step lets OnTouchUp, called from an Update, still see the press;
// clearing it earlier would lose the click.
void WorldTouchAble::LateUpdate() {
    if (Input::GetMouseButtonUp(0)) {
        BackToNormal();
    }
}

}  // namespace canopy
