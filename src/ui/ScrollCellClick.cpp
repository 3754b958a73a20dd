#include "ui/ScrollCellClick.h"

#include "platform/core/GameObject.h"

namespace canopy {

void ScrollCellClick::SetClick(Button* btn) {
    if (btn == nullptr) {
        btn = GetComponent<Button>();
    }
    if (btn != nullptr) {
        btn->onClick += Callback<>::Bind(this, &ScrollCellClick::Clicked);
    }
}

void ScrollCellClick::SetClick2(Button* btn) {
    if (btn == nullptr) {
        btn = GetComponent<Button>();
    }
    if (btn != nullptr) {
        btn->onClick += Callback<>::Bind(this, &ScrollCellClick::Clicked2);
    }
}

}  // namespace canopy
