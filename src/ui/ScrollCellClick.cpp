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

void ScrollCellClick::OnCloned(const CloneMap& map) {
    click_ = map.Remap(click_);
    click2_ = map.Remap(click2_);
    auto* original = const_cast<ScrollCellClick*>(map.OriginalOf(*this));
    if (original == nullptr) {
        return;
    }
    if (Button* b = click_.get()) {
        b->onClick.Replace(Callback<>::Bind(original, &ScrollCellClick::Clicked),
                           Callback<>::Bind(this, &ScrollCellClick::Clicked));
    }
    if (Button* b = click2_.get()) {
        b->onClick.Replace(Callback<>::Bind(original, &ScrollCellClick::Clicked2),
                           Callback<>::Bind(this, &ScrollCellClick::Clicked2));
    }
}

}  // namespace canopy
