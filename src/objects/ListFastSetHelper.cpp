/*
 * Adds missing slots first and then sets the active state across the whole list, so surplus slots
 * are hidden and kept for a later, larger count.
 */
#include "objects/ListFastSetHelper.h"

#include "config/ResourceHelper.h"

namespace canopy {

std::vector<Ref<GameObject>> ListFastSetHelper::SetToCount(std::vector<Ref<GameObject>>& ItemSlotList,
                                                           int Count, std::string_view PrefabPath,
                                                           Transform* parent) {
    std::vector<Ref<GameObject>> made;
    while (static_cast<int>(ItemSlotList.size()) < Count) {
        GameObject& item = ResourceHelper::LoadRes(PrefabPath);
        item.transform().SetParent(parent, true);
        ItemSlotList.emplace_back(&item);
        made.emplace_back(&item);
    }
    for (std::size_t i = 0; i < ItemSlotList.size(); ++i) {
        // An entry that yields no object is skipped but still counts towards the size, so it is
        // not replaced. With five slots and a Count of 3, indexes 3 and 4 are hidden.
        if (GameObject* item = ItemSlotList[i].get()) {
            item->SetActive(static_cast<int>(i) < Count);
        }
    }
    return made;
}

}  // namespace canopy
