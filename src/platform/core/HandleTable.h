#pragma once
// The table behind Ref<T>: one slot per live object, with a generation that is bumped when the
// object goes away, so every handle to it reads as none from then on. Resolving a handle is two loads
// and a compare, inline, because the frame loop and tweens resolve handles constantly. Main thread
// only, like the scene.
#include <cstdint>
#include <vector>

#include "platform/core/ObjectId.h"

namespace canopy {
class Object;
}

namespace canopy::detail {

class HandleTable {
public:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    ObjectId Allocate(Object* object);
    void Release(ObjectId id);

    [[nodiscard]] Object* Resolve(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    std::vector<Slot> slots_;  // slot 0 is reserved: index 0 names nothing
    std::vector<std::uint32_t> free_;
};

// Constant-initialised (std::vector's default constructor is constexpr), so objects made during
// static initialisation find it ready.
// process-lifetime: every object frees its own slot as it goes, in any engine
inline HandleTable g_handles;

inline Object* ResolveHandle(ObjectId id) {
    return g_handles.Resolve(id);
}

}  // namespace canopy::detail
