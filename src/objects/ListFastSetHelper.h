#pragma once
// Keeps a list of slot objects at least `Count` long and shows exactly its first `Count`.
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class ListFastSetHelper {
public:
    // Grows `ItemSlotList` with copies of the template at `PrefabPath` under `parent` (world
    // placement kept) until it holds `Count`, then activates exactly the entries below `Count`.
    // Returns the objects made by this call.
    static std::vector<Ref<GameObject>> SetToCount(std::vector<Ref<GameObject>>& ItemSlotList, int Count,
                                                   std::string_view PrefabPath, Transform* parent);
};

}  // namespace canopy
