/*
 * Turns changes of active and enabled state into Awake, OnEnable, Start and OnDisable calls, and
 * runs the per-frame steps over lists of started behaviours. Enabling queues a Start the first
 * time; RunPendingStarts then puts the behaviour in the step lists, and later enables put it back
 * directly. Called code can re-enter this class, so state flags are set before each call and
 * checked again after it. Removal from a step list only nulls the entry, and the gaps are closed
 * when no walk is under way.
 */
#include "platform/core/LifecycleDispatcher.h"

#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/StepGuard.h"

namespace canopy::detail {
namespace {

// Indexed by StepKind, so the order here must match that enum.
constexpr std::uint8_t kStepBits[3] = {Behaviour::kUpdate, Behaviour::kFixedUpdate, Behaviour::kLateUpdate};

}  // namespace

// Grows the table on demand, so a reference returned earlier may dangle after a call for another
// behaviour.
std::array<std::int32_t, LifecycleDispatcher::kLists>& LifecycleDispatcher::SlotsOf(const Behaviour& b) {
    const std::uint32_t index = b.id().index;
    if (index >= slots_.size()) {
        slots_.resize(index + 1, {-1, -1, -1});
    }
    return slots_[index];
}

void LifecycleDispatcher::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        // Starts queued by a Start land in the emptied vector and run in the next pass of the
        // outer loop. If A's Start enables B, B starts within this same call.
        batch.swap(pendingStarts_);
        for (const Ref<Behaviour>& ref : batch) {
            Behaviour* b = ref.get();
            if (b == nullptr) {
                continue;
            }
            ObjectState& state = b->objectState();
            // Cleared before the checks below; otherwise a behaviour skipped as disabled could not
            // be queued again.
            state.startQueued_ = false;
            if (state.started_ || !b->isActiveAndEnabled()) {
                continue;  // disabled before its first frame: queued again when re-enabled
            }
            // Set before Start, so a behaviour that is disabled and enabled again inside its own
            // Start is not queued a second time.
            state.started_ = true;
            Guard(*b, "Start", [b] { b->Start(); });
            // Only started behaviours are in the step lists, so the frame loop needs no check.
            if (ref != nullptr && b->objectState().enableNotified_) {
                AddToStepLists(*b);
            }
        }
    }
}

template <StepKind S>
void LifecycleDispatcher::Walk(StepList& list) {
    constexpr auto which = static_cast<std::size_t>(S);
    constexpr std::uint8_t bit = kStepBits[which];
    constexpr const char* kNames[3] = {"Update", "FixedUpdate", "LateUpdate"};
    // Closing gaps shifts indices, which would upset an outer walk, so it waits for depth 0. The
    // depth is shared by all three lists.
    if (depth_ == 0 && list.dirty) {
        Compact(list, which);
    }
    ++depth_;
    // Behaviours enabled during the walk are appended and wait for the next walk.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list.items[i];
        if (b == nullptr) {
            continue;
        }
        // Behaviours live in separate allocations; fetching a few ahead hides most of the misses.
        if (i + 4 < count && list.items[i + 4] != nullptr) {
            __builtin_prefetch(list.items[i + 4]);
        }
        // Caught for each behaviour, so one that throws does not end the walk for those after it.
        try {
            if constexpr (S == StepKind::Update) {
                b->Update();
            } else if constexpr (S == StepKind::FixedUpdate) {
                b->FixedUpdate();
            } else {
                b->LateUpdate();
            }
        } catch (...) {
            ReportStepError(*b, kNames[which], std::current_exception());
        }
        // The step may have removed this behaviour (and nulled the slot) or shown it has no such step.
        if (list.items[i] == b && (b->steps() & bit) == 0) {
            list.items[i] = nullptr;
            SlotsOf(*b)[which] = -1;
            list.dirty = true;
        }
    }
    --depth_;
    if (depth_ == 0 && list.dirty) {
        Compact(list, which);
    }
}

void LifecycleDispatcher::RunStep(StepKind step) {
    StepList& list = lists_[static_cast<std::size_t>(step)];
    switch (step) {
        case StepKind::Update:
            return Walk<StepKind::Update>(list);
        case StepKind::FixedUpdate:
            return Walk<StepKind::FixedUpdate>(list);
        case StepKind::LateUpdate:
            return Walk<StepKind::LateUpdate>(list);
    }
}

// Keeps the order and rewrites the stored slots to match: A, null, B becomes A, B, and B's slot
// goes from 2 to 1.
void LifecycleDispatcher::Compact(StepList& list, std::size_t which) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        if (Behaviour* b = list.items[i]) {
            SlotsOf(*b)[which] = static_cast<std::int32_t>(out);
            list.items[out++] = b;
        }
    }
    list.items.resize(out);
    list.dirty = false;
}

void LifecycleDispatcher::AddToStepLists(Behaviour& b) {
    auto& slots = SlotsOf(b);
    for (std::size_t k = 0; k < kLists; ++k) {
        // A slot of 0 or more means already listed, so adding twice does not make a step run twice
        // in a frame.
        if ((b.steps() & kStepBits[k]) != 0 && slots[k] < 0) {
            slots[k] = static_cast<std::int32_t>(lists_[k].items.size());
            lists_[k].items.push_back(&b);
        }
    }
}

void LifecycleDispatcher::RemoveFromStepLists(Behaviour& b) {
    const std::uint32_t index = b.id().index;
    if (index >= slots_.size()) {
        return;  // never listed
    }
    auto& slots = slots_[index];
    for (std::size_t k = 0; k < kLists; ++k) {
        const std::int32_t slot = slots[k];
        if (slot < 0) {
            continue;
        }
        slots[k] = -1;
        // Nulled rather than erased, so a walk in progress keeps its indices and skips the entry
        // if it has yet to reach it.
        lists_[k].items[static_cast<std::size_t>(slot)] = nullptr;
        lists_[k].dirty = true;  // compacted before the next walk
    }
}

void LifecycleDispatcher::QueueStart(Behaviour& b) {
    ObjectState& state = b.objectState();
    if (!state.started_ && !state.startQueued_) {
        state.startQueued_ = true;
        pendingStarts_.emplace_back(&b);
    }
}

// enableNotified_ pairs the calls: OnEnable runs only when it is off, OnDisable only when it is
// on.
void LifecycleDispatcher::Enable(Component& c) {
    ObjectState& state = c.objectState();
    if (state.enableNotified_ || state.destroyed_) {
        return;
    }
    state.enableNotified_ = true;
    Guard(c, "OnEnable", [&c] { c.OnEnable(); });
    auto* b = c.AsBehaviour();
    // OnEnable may have disabled the component again; listing or queueing it then would undo that.
    if (b == nullptr || !c.objectState().enableNotified_) {
        return;
    }
    if (b->objectState().started_) {
        AddToStepLists(*b);
    } else {
        QueueStart(*b);
    }
}

void LifecycleDispatcher::Disable(Component& c) {
    ObjectState& state = c.objectState();
    if (!state.enableNotified_) {
        return;
    }
    state.enableNotified_ = false;
    // Off the step lists before OnDisable runs, so no later step reaches it even if OnDisable
    // throws.
    if (auto* b = c.AsBehaviour()) {
        RemoveFromStepLists(*b);
    }
    Guard(c, "OnDisable", [&c] { c.OnDisable(); });
}

void LifecycleDispatcher::Attached(Component& c) {
    GameObject& object = c.gameObject();
    if (!object.activeInHierarchy()) {
        return;
    }
    Guard(c, "Awake", [&c] {
        c.objectState().awoken_ = true;
        c.Awake();
    });
    // Awake may have disabled the component, marked it for destruction or deactivated its object,
    // so each is checked again.
    if (c.enabled() && !c.objectState().destroyPending_ && object.activeInHierarchy()) {
        Enable(c);
    }
}

void LifecycleDispatcher::Activate(GameObject& object) {
    ObjectState& state = object.objectState();
    if (state.activeInHierarchy_ || state.removing_) {
        return;
    }
    state.activeInHierarchy_ = true;
    // Indices, not iterators: a step may add components or children as it runs.
    const auto& components = object.components();
    // The conditions are read on every pass, so a component that deactivates the object stops the
    // rest from being woken.
    for (std::size_t i = 0; i < components.size() && object.activeInHierarchy(); ++i) {
        Component& c = *components[i];
        // A component added by an earlier Awake has already been through Attached. Its flag skips
        // a second Awake here, and Enable returns early for it.
        if (!c.objectState().awoken_) {
            c.objectState().awoken_ = true;
            Guard(c, "Awake", [&c] { c.Awake(); });
        }
        // Awake may have removed components, so the pointer at this index is compared before c is
        // used again.
        if (i < components.size() && components[i].get() == &c && c.enabled() && object.activeInHierarchy()) {
            Enable(c);
        }
    }
    const auto& children = object.children();
    for (std::size_t i = 0; i < children.size() && object.activeInHierarchy(); ++i) {
        GameObject& child = *children[i];
        // A child switched off by its own flag stays inactive, and so does everything below it.
        if (child.activeSelf()) {
            Activate(child);
        }
    }
}

void LifecycleDispatcher::Deactivate(GameObject& object) {
    ObjectState& state = object.objectState();
    if (!state.activeInHierarchy_) {
        return;
    }
    // Cleared before any callback, which also ends an Activate loop still running on this object
    // further up the stack.
    state.activeInHierarchy_ = false;
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (auto* b = c.AsBehaviour()) {
            routines_.StopAllOf(*b);
        }
        Disable(c);
    }
    const auto& children = object.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Needs no check of the child's own switch: a child that is already inactive returns at
        // once.
        Deactivate(*children[i]);
    }
}

}  // namespace canopy::detail
