/*
 * Binds buttons to Clicked and Clicked2, which pass on the CellIndex held at the moment of the
 * click, so a cell can be renumbered without binding again.
 */
#include "ui/ScrollCellClick.h"

#include "platform/core/GameObject.h"

namespace canopy {

void ScrollCellClick::SetClick(Button* btn) {
    if (btn == nullptr) {
        btn = GetComponent<Button>();
    }
    if (btn != nullptr) {
        btn->onClick += Callback<>::Bind(this, &ScrollCellClick::Clicked);
        click_ = btn;
    }
}

void ScrollCellClick::SetClick2(Button* btn) {
    if (btn == nullptr) {
        btn = GetComponent<Button>();
    }
    if (btn != nullptr) {
        btn->onClick += Callback<>::Bind(this, &ScrollCellClick::Clicked2);
        click2_ = btn;
    }
}

// The copied handles and listeners still refer to the original tree until they are remapped here.
void ScrollCellClick::OnCloned(const CloneMap& map) {
    click_ = map.Remap(click_);
    click2_ = map.Remap(click2_);
    map.RemapListeners(OnClicked);
    map.RemapListeners(OnClicked2);
}

}  // namespace canopy
