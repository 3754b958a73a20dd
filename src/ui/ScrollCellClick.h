#pragma once
// Put on every cell of a scrolling list: reports the cell's index when one of its two buttons is
// clicked.
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace canopy {

class ScrollCellClick final : public Component {
public:
    using OnClick = MulticastDelegate<int>;

    ScrollCellClick() = default;
    ScrollCellClick(const ScrollCellClick&) = default;

    OnClick OnClicked;
    OnClick OnClicked2;
    int CellIndex = 0;

    // Subscribes Clicked / Clicked2 to the button's click (the cell's own button when none given).
    void SetClick(Button* btn = nullptr);
    void SetClick2(Button* btn = nullptr);
    void Clicked() { OnClicked.Invoke(CellIndex); }
    void Clicked2() { OnClicked2.Invoke(CellIndex); }

protected:
    // A copied cell keeps to its own buttons, and its clicks reach the copies of listeners that lie
    // inside the copied tree (the list the cell belongs to, when the list was copied with it).
    void OnCloned(const CloneMap& map) override;

private:
    Ref<Button> click_;
    Ref<Button> click2_;
};

}  // namespace canopy
