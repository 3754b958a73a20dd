#pragma once
// A scrolling list of cells, generic over the data item a cell shows. Cells are made from a
// template path under the child panel named `scrollpanelName` as needed and never destroyed
// (extra cells are hidden); they sit on a grid measured from sample cells placed beside the list
// (the first cell, the second of the first group, the first of the second group), alternating
// between two base lines by the parity of their index. The panel is resized to hold them, so a
// scroll view around it scrolls exactly as far as the list reaches. Each cell gets a
// ScrollCellClick wired to its one or two buttons; a click on the first button marks that cell
// selected and raises OnSelectedRecall, the second raises OnSelectedRecall2.
//
// Derived lists override SetNewCellData to fill a cell from an item, and may extend
// AddCompmentToNewCell. Lengths and positions are in the panel's local units.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "objects/ListFastSetHelper.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/ScrollCellClick.h"

namespace canopy {

template <class T>
class ScrollManage : public Behaviour {
public:
    using OnCellSelected = MulticastDelegate<int>;

    OnCellSelected OnSelectedRecall;
    OnCellSelected OnSelectedRecall2;
    int DefaultNum = 21;
    int NumOneGroup = 1;  // cells per group (per row of a vertical list); at least 1
    std::string scrollpanelName = "scrollpanel";
    std::string CellPrefabPath = "Prefab/SLGUI/itembutton";
    std::string SelectImagePath = "select";  // empty: no selection marking
    std::string ButtonPath = "button";
    std::string ButtonPath2 = "button2";
    bool IsVertical = true;
    Ref<GameObject> CellFirstGroup1;
    Ref<GameObject> CellFirstGroup2;
    Ref<GameObject> CellSecondGroup1;
    float PanelHeightMinValue = 600;
    Ref<RectTransform> scrollPanel;
    std::vector<Ref<GameObject>> ItemSlotList;
    Vector2 StartPos;
    Vector2 SecondLinePos;
    float PluseCellDistance = 0;
    float PluseGroupDistance = 0;
    bool IsInited = false;

    virtual void OnClick2(int index) { OnSelectedRecall2.Invoke(index); }
    virtual void OnClick(int index) {
        if (!SelectImagePath.empty()) {
            ClearSelect();
            if (index >= 0 && static_cast<std::size_t>(index) < ItemSlotList.size()) {
                SetSlotSelect(ItemSlotList[static_cast<std::size_t>(index)].get(), true);
            }
        }
        OnSelectedRecall.Invoke(index);
    }
    // Prepares a newly made cell: its ScrollCellClick and the wiring of its buttons.
    virtual void AddCompmentToNewCell(GameObject& cell) {
        auto& click = cell.AddComponent<ScrollCellClick>();
        if (Button* b = ChildButton(cell, ButtonPath)) {
            click.SetClick(b);
            click.OnClicked += Callback<int>::Bind(this, &ScrollManage::OnClick);
        }
        if (Button* b = ChildButton(cell, ButtonPath2)) {
            click.SetClick2(b);
            click.OnClicked2 += Callback<int>::Bind(this, &ScrollManage::OnClick2);
        }
    }
    // Fills a cell from an item; nothing here.
    virtual void SetNewCellData(const T& item, GameObject& cell) {
        (void)item;
        (void)cell;
    }
    virtual void ShowCellsData(const std::vector<T>& datalist) {
        if (!IsInited) {
            InitScrollData();
        }
        SetItemCount(static_cast<int>(datalist.size()));
        for (std::size_t i = 0; i < datalist.size() && i < ItemSlotList.size(); ++i) {
            if (GameObject* cell = ItemSlotList[i].get()) {
                SetNewCellData(datalist[i], *cell);
            }
        }
    }

    void InitScrollData() {
        if (IsInited) {
            return;
        }
        IsInited = true;
        Transform* panel = transform().Find(scrollpanelName);
        if (panel == nullptr) {
            return;
        }
        scrollPanel = panel->gameObject().template GetComponent<RectTransform>();
        ItemSlotList.clear();
        CheckStartPosAndPosPluse();
        SetItemCount(DefaultNum);
    }

    // Shows exactly `Count` cells (making the missing ones) and returns the cells made.
    std::vector<Ref<GameObject>> SetItemCount(int Count) {
        if (!IsInited) {
            InitScrollData();
        }
        Transform* parent = scrollPanel ? &scrollPanel->transform() : nullptr;
        if (parent == nullptr) {
            return {};
        }
        std::vector<Ref<GameObject>> made =
            ListFastSetHelper::SetToCount(ItemSlotList, Count, CellPrefabPath, parent);
        for (const Ref<GameObject>& cell : made) {
            if (GameObject* c = cell.get()) {
                AddCompmentToNewCell(*c);
            }
        }
        ResetCellClickIndex();
        ResetPanelHeight(Count);
        return made;
    }

    void ClearSelect() {
        if (SelectImagePath.empty()) {
            return;
        }
        for (const Ref<GameObject>& cell : ItemSlotList) {
            SetSlotSelect(cell.get(), false);
        }
    }
    void SetSlotSelect(GameObject* slot, bool isSelect) {
        if (slot == nullptr) {
            return;
        }
        if (Transform* marker = slot->transform().Find(SelectImagePath)) {
            marker->gameObject().SetActive(isSelect);
        }
    }

    [[nodiscard]] Vector2 GetItemSlotPos(int index) const {
        const int group = NumOneGroup > 0 ? NumOneGroup : 1;
        const int a = index % group;
        const int b = index / group;
        const bool odd = index % 2 != 0;
        if (IsVertical) {
            return {(odd ? SecondLinePos.x : StartPos.x) + PluseCellDistance * static_cast<float>(a),
                    StartPos.y + PluseGroupDistance * static_cast<float>(b)};
        }
        return {StartPos.x + PluseGroupDistance * static_cast<float>(b),
                (odd ? SecondLinePos.y : StartPos.y) + PluseCellDistance * static_cast<float>(a)};
    }
    [[nodiscard]] float GetItemSlotHeight(int count) const {
        const Vector2 p = GetItemSlotPos(count - 1);
        const float length = IsVertical ? 2 * std::fabs(StartPos.y) + std::fabs(p.y - StartPos.y)
                                        : 2 * std::fabs(StartPos.x) + std::fabs(p.x - StartPos.x);
        return length < PanelHeightMinValue ? PanelHeightMinValue : length;
    }
    void CheckStartPosAndPosPluse() {
        if (GameObject* first = CellFirstGroup1.get()) {
            const Vector3 p = first->transform().localPosition();
            StartPos = {p.x, p.y};
        }
        if (GameObject* second = CellFirstGroup2.get()) {
            const Vector3 p = second->transform().localPosition();
            PluseCellDistance = IsVertical ? p.x - StartPos.x : p.y - StartPos.y;
        }
        if (GameObject* next = CellSecondGroup1.get()) {
            const Vector3 p = next->transform().localPosition();
            SecondLinePos = {p.x, p.y};
            PluseGroupDistance = IsVertical ? p.y - StartPos.y : p.x - StartPos.x;
        }
    }
    void ResetCellClickIndex() {
        for (std::size_t i = 0; i < ItemSlotList.size(); ++i) {
            GameObject* cell = ItemSlotList[i].get();
            if (cell == nullptr) {
                continue;
            }
            const Vector2 p = GetItemSlotPos(static_cast<int>(i));
            cell->transform().SetLocalPosition({p.x, p.y, 0});
            if (auto* click = cell->template GetComponent<ScrollCellClick>()) {
                click->CellIndex = static_cast<int>(i);
            }
        }
    }
    void ResetPanelHeight(int Count) {
        RectTransform* panel = scrollPanel.get();
        if (panel == nullptr) {
            return;
        }
        // The length along the list's axis whatever the panel's anchors; the other side stays.
        panel->SetSizeWithCurrentAnchors(IsVertical ? 1 : 0, GetItemSlotHeight(Count));
    }

protected:
    ScrollManage() = default;
    ScrollManage(const ScrollManage&) = default;

    // A copy (of the list, or of a template holding one) works its own cells: its handles move into
    // the copied tree (the copied cells' clicks reach the copy as the cells remap their listeners),
    // and its selections reach the copies of listeners inside the copied tree as well as every
    // listener outside it.
    void OnCloned(const CloneMap& map) override {
        Behaviour::OnCloned(map);
        CellFirstGroup1 = map.Remap(CellFirstGroup1);
        CellFirstGroup2 = map.Remap(CellFirstGroup2);
        CellSecondGroup1 = map.Remap(CellSecondGroup1);
        scrollPanel = map.Remap(scrollPanel);
        for (Ref<GameObject>& cell : ItemSlotList) {
            cell = map.Remap(cell);
        }
        map.RemapListeners(OnSelectedRecall);
        map.RemapListeners(OnSelectedRecall2);
    }

private:
    static Button* ChildButton(GameObject& cell, const std::string& path) {
        if (path.empty()) {
            return nullptr;
        }
        Transform* child = cell.transform().Find(path);
        return child != nullptr ? child->gameObject().template GetComponent<Button>() : nullptr;
    }
};

}  // namespace canopy
