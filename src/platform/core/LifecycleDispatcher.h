#pragma once
// The engine's lifecycle dispatch: game objects becoming active or inactive in the hierarchy,
// components being enabled and disabled (Awake, OnEnable, OnDisable), the pending Starts, and the
// lists of started behaviours that get Update, FixedUpdate and LateUpdate.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace canopy {
class Behaviour;
class Component;
class GameObject;
}  // namespace canopy

namespace canopy::detail {

class RoutineScheduler;

enum class StepKind : std::uint8_t { Update, FixedUpdate, LateUpdate };

class LifecycleDispatcher {
public:
    explicit LifecycleDispatcher(RoutineScheduler& routines) : routines_(routines) {}
    LifecycleDispatcher(const LifecycleDispatcher&) = delete;
    LifecycleDispatcher& operator=(const LifecycleDispatcher&) = delete;

    // The object became active in the hierarchy: Awake (the first time) and OnEnable for its
    // enabled components, then the same for its active children.
    void Activate(GameObject& object);
    // The object stopped being active: its routines stop, OnDisable for its components, then the
    // same for its children.
    void Deactivate(GameObject& object);
    void Enable(Component& c);
    void Disable(Component& c);
    // `c` was just added to its object: Awake and OnEnable when the object is active.
    void Attached(Component& c);
    // Starts of behaviours enabled since the last call, and of those their Starts enable.
    void RunPendingStarts();
    void RunStep(StepKind step);
    void RemoveFromStepLists(Behaviour& b);

private:
    struct StepList {
        std::vector<Behaviour*> items;
        bool dirty = false;  // holds removed entries (nullptr); compacted before the next walk
    };
    static constexpr std::size_t kLists = 3;
    template <StepKind S>
    void Walk(StepList& list);
    void QueueStart(Behaviour& b);
    void AddToStepLists(Behaviour& b);
    void Compact(StepList& list, std::size_t which);
    // Where `b` sits in each list (-1: absent), kept by its handle's slot so behaviours carry none
    // of the lists' bookkeeping.
    std::array<std::int32_t, kLists>& SlotsOf(const Behaviour& b);

    RoutineScheduler& routines_;
    std::array<StepList, kLists> lists_;
    std::vector<std::array<std::int32_t, kLists>> slots_;
    std::vector<Ref<Behaviour>> pendingStarts_;
    int depth_ = 0;  // > 0 while a step list is being walked; compaction waits
};

}  // namespace canopy::detail
