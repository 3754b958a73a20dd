/*
 * Runs a world frame by frame and owns its scenes, systems, routines, delayed calls and
 * destruction queues. Tick sets the clocks, runs fixed steps, updates, routines and rendering,
 * then carries out destruction and scene changes. A behaviour passes from Activate through
 * EnableComponent and QueueStart to RunPendingStarts, and joins the step lists only once started.
 * Callbacks may change nearly everything while it is being walked, so walks go by index, removals
 * leave empty slots for later compaction, and pending work is held by id or Ref. One engine exists
 * at a time, reached through g_current.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/log/Debug.h"
#include "platform/log/StartupTrace.h"

namespace canopy {
namespace {

Engine* g_current = nullptr;
// Added to the clock's side of a comparison, so work runs up to a microsecond early instead of a
// whole frame late: with a fixed step of 0.02, an accumulator at 0.0199995 counts as full.
constexpr double kTimeEpsilon = 1e-6;  // frame times are sums of floats; compare with slack

}  // namespace

// Reads the double that RunRoutines compares wait.until with, not the rounded float in Time::time.
// Throws through Current() when no engine is running.
double detail::RoutineClock() {
    return Engine::Current().time_;
}
int detail::RoutineFrame() {
    return Engine::Current().frame_;
}

Engine::Engine(EngineSettings settings) : settings_(settings) {
    // Checked before anything is written, so a refused second engine leaves the running one's
    // clocks and random state as they were.
    if (g_current != nullptr) {
        throw std::logic_error("an engine is already running; only one may exist at a time");
    }
    g_current = this;
    // These values are static and outlast an engine, so each new one must start them afresh.
    Time::deltaTime = 0;
    Time::unscaledDeltaTime = 0;
    Time::fixedDeltaTime = settings.fixedDeltaTime;
    Time::time = 0;
    Time::unscaledTime = 0;
    Time::timeScale = 1;
    Time::frameCount = 0;
    Time::timeAsDouble = 0;
    Random::InitState(settings.seed);
    active_ = std::make_unique<Scene>("Untitled", true);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
}

Engine::~Engine() {
    // Components may talk to systems while they go, so scenes are emptied before systems are freed.
    try {
        // The build goes before its scene, because a builder's coroutine frame can hold a
        // reference to that scene, as WholeScene's does.
        loadingBuild_ = {};
        if (loadingScene_) {
            loadingScene_->Clear();
        }
        active_->Clear();
        persistent_->Clear();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("engine shutdown: ") + e.what());
    }
    // Routine handles are raw: dropping the list would not free the coroutine frames, so each is
    // destroyed by hand. An empty handle marks a routine that has already ended.
    for (auto& r : routines_) {
        if (r.handle) {
            r.handle.destroy();
        }
    }
    routines_.clear();
    // Popped from the back, so a system goes before those ahead of it in the list.
    while (!systems_.empty()) {
        systems_.pop_back();
    }
    // Cleared last, so OnDestroy handlers and system destructors can still call Current() during
    // shutdown.
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::ReportStepError(const Component& c, std::string_view step, std::exception_ptr error) {
    std::string what = "an unknown exception";
    try {
        // Rethrowing is the way to read an exception_ptr's message. Something not derived from
        // std::exception keeps the default text.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogError(c.TypeName() + "." + std::string(step) + " on '" +
                    (c.gameObject_ ? c.gameObject_->name : "?") + "' threw: " + what);
}

// ---------------------------------------------------------------------------------------------
// Frame

void Engine::Tick(float deltaTime) {
    // A negative step counts as zero, so the unscaled clock never runs backwards; the frame is
    // still counted.
    if (deltaTime < 0) {
        deltaTime = 0;
    }
    ++frame_;
    const float scaled = deltaTime * Time::timeScale;
    time_ += scaled;
    unscaledTime_ += deltaTime;
    Time::frameCount = frame_;
    Time::unscaledDeltaTime = deltaTime;
    Time::time = static_cast<float>(time_);
    Time::timeAsDouble = time_;
    Time::unscaledTime = static_cast<float>(unscaledTime_);

    for (auto& [type, system] : systems_) {
        system->BeginFrame();
    }

    // Fixed steps consume scaled time in equal portions and carry the rest over: with a step of
    // 0.02, a frame of 0.05 runs two and leaves 0.01. The cap limits how many steps one long frame
    // can cause, though time_ still advances by the full amount. The loop needs a fixed step above
    // zero to end.
    const double fixed = settings_.fixedDeltaTime;
    fixedAccumulator_ += std::min(scaled, Time::maximumDeltaTime);
    while (fixedAccumulator_ + kTimeEpsilon >= fixed) {
        fixedAccumulator_ -= fixed;
        // Code in a fixed step reads the fixed length from Time::deltaTime; the frame's own value
        // is put back after the loop. Starts run on every pass, so a behaviour enabled in one
        // fixed step is started before the next.
        Time::deltaTime = settings_.fixedDeltaTime;
        RunPendingStarts();
        RunStep(fixedUpdate_, Behaviour::kFixedUpdate, "FixedUpdate");
        for (auto& [type, system] : systems_) {
            system->FixedStep(settings_.fixedDeltaTime);
        }
    }
    // The slack can let a step run slightly early, as when 0.0199995 - 0.02 leaves a tiny negative
    // remainder, which is dropped here.
    if (fixedAccumulator_ < 0) {
        fixedAccumulator_ = 0;
    }

    Time::deltaTime = scaled;
    RunPendingStarts();
    RunStep(update_, Behaviour::kUpdate, "Update");
    RunInvokes();
    // This pass serves every wait except EndOfFrame; the second pass, after rendering, serves only
    // that one.
    RunRoutines(false);
    for (auto& [type, system] : systems_) {
        system->UpdateTweens(scaled);
    }
    for (auto& [type, system] : systems_) {
        system->UpdateAnimation(scaled);
    }
    RunStep(lateUpdate_, Behaviour::kLateUpdate, "LateUpdate");
    for (auto& [type, system] : systems_) {
        system->Render();
    }
    RunRoutines(true);
    for (auto& [type, system] : systems_) {
        system->EndFrame();
    }

    // Entries hold ids, so one whose object has already gone resolves to null and is simply
    // dropped. Objects that are due join destroyQueue_ and are destroyed just below, in this same
    // frame.
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        if (time_ + kTimeEpsilon >= it->due) {
            if (Object* o = detail::ResolveHandle(it->target)) {
                MarkDestroy(*o, 0);
            }
            it = timedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    RunDeferredDestruction();
    // Comes after destruction, so the routines of objects destroyed this frame are freed with
    // them.
    CompactRoutines();

    // Scene changes wait until here, when this frame's step and routine walks are over and no
    // longer hold pointers into the old scene.
    if (hasPendingScene_) {
        hasPendingScene_ = false;
        LoadSceneNow(pendingScene_);
    }
    AdvanceSceneLoad();
}

void Engine::Run(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) {
        Tick(deltaTime);
    }
}

// ---------------------------------------------------------------------------------------------
// Steps

void Engine::RunPendingStarts() {
    // The queue is swapped out because a Start may enable further behaviours, which append to it.
    // The outer loop picks those up, so they too are started within this call.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingStarts_);
        for (const Ref<Behaviour>& ref : batch) {
            Behaviour* b = ref.get();
            if (b == nullptr) {
                continue;
            }
            // Cleared ahead of the checks, because QueueStart refuses a behaviour whose flag is
            // still set, and one skipped here could then never be queued again.
            b->startQueued_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) {
                continue;  // disabled before its first frame: queued again when re-enabled
            }
            // Set before Start runs, so a behaviour that disables and re-enables itself there goes
            // straight to the step lists. The later AddToStepLists then finds its slots taken and
            // adds nothing.
            b->started_ = true;
            Guard(*b, "Start", [b] { b->Start(); });
            // Only started behaviours are in the step lists, so the frame loop needs no check.
            if (ref != nullptr && b->enableNotified_) {
                AddToStepLists(*b);
            }
        }
    }
}

namespace {
constexpr int kUpdateList = 0;
constexpr int kFixedList = 1;
constexpr int kLateList = 2;
}  // namespace

// Walks one list by index and logs what a step throws, so one failing behaviour does not stop the
// rest. Compaction shifts indices, so it happens only at depth zero, when no outer walk is using
// them.
void Engine::RunStep(StepList& list, std::uint8_t bit, const char* stepName) {
    const int which =
        bit == Behaviour::kUpdate ? kUpdateList : (bit == Behaviour::kFixedUpdate ? kFixedList : kLateList);
    if (stepDepth_ == 0 && list.dirty) {
        CompactStepList(list, which);
    }
    ++stepDepth_;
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
        try {
            switch (which) {
                case kUpdateList:
                    b->Update();
                    break;
                case kFixedList:
                    b->FixedUpdate();
                    break;
                default:
                    b->LateUpdate();
                    break;
            }
        } catch (...) {
            ReportStepError(*b, stepName, std::current_exception());
        }
        // The step may have removed this behaviour (and nulled the slot) or shown it has no such step.
        if (list.items[i] == b && (b->stepMask_ & bit) == 0) {
            list.items[i] = nullptr;
            b->stepSlot_[which] = -1;
            list.dirty = true;
        }
    }
    --stepDepth_;
    if (stepDepth_ == 0 && list.dirty) {
        CompactStepList(list, which);
    }
}

// Closes the gaps while keeping the order, and rewrites each behaviour's own index: [A, null, B]
// becomes [A, B], and B's slot goes from 2 to 1. A stale slot would make a later removal null the
// wrong entry.
void Engine::CompactStepList(StepList& list, int which) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        if (Behaviour* b = list.items[i]) {
            b->stepSlot_[which] = static_cast<std::int32_t>(out);
            list.items[out++] = b;
        }
    }
    list.items.resize(out);
    list.dirty = false;
}

// The array order must match kUpdateList, kFixedList and kLateList, since k also indexes
// stepSlot_. The slot test makes repeated calls harmless.
void Engine::AddToStepLists(Behaviour& b) {
    StepList* lists[3] = {&update_, &fixedUpdate_, &lateUpdate_};
    const std::uint8_t bits[3] = {Behaviour::kUpdate, Behaviour::kFixedUpdate, Behaviour::kLateUpdate};
    for (int k = 0; k < 3; ++k) {
        if ((b.stepMask_ & bits[k]) != 0 && b.stepSlot_[k] < 0) {
            b.stepSlot_[k] = static_cast<std::int32_t>(lists[k]->items.size());
            lists[k]->items.push_back(&b);
        }
    }
}

// Nulls the slot instead of erasing it, so a walk in progress neither skips a neighbour nor steps
// this behaviour again.
void Engine::RemoveFromStepLists(Behaviour& b) {
    StepList* lists[3] = {&update_, &fixedUpdate_, &lateUpdate_};
    for (int k = 0; k < 3; ++k) {
        const std::int32_t slot = b.stepSlot_[k];
        if (slot < 0) {
            continue;
        }
        b.stepSlot_[k] = -1;
        lists[k]->items[static_cast<std::size_t>(slot)] = nullptr;
        lists[k]->dirty = true;  // compacted before the next walk
    }
}

void Engine::QueueStart(Behaviour& b) {
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStarts_.emplace_back(&b);
    }
}

// ---------------------------------------------------------------------------------------------
// Activation

void Engine::EnableComponent(Component& c) {
    // enableNotified_ pairs each OnEnable with one OnDisable. It is set before the handler, so a
    // nested call returns at once, and read again afterwards because OnEnable may have disabled
    // the component.
    if (c.enableNotified_ || c.destroyed_) {
        return;
    }
    c.enableNotified_ = true;
    Guard(c, "OnEnable", [&c] { c.OnEnable(); });
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (b == nullptr || !c.enableNotified_) {
        return;
    }
    if (b->started_) {
        AddToStepLists(*b);
    } else {
        QueueStart(*b);
    }
}

void Engine::DisableComponent(Component& c) {
    if (!c.enableNotified_) {
        return;
    }
    c.enableNotified_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        RemoveFromStepLists(*b);
    }
    Guard(c, "OnDisable", [&c] { c.OnDisable(); });
}

// Wakes an object's components before its children. Awake runs once in a component's life, even if
// the component is disabled; OnEnable also needs enabled_. An object being torn down cannot be
// activated again.
void Engine::Activate(GameObject& object) {
    if (object.activeInHierarchy_ || object.removing_) {
        return;
    }
    object.activeInHierarchy_ = true;
    // Indices, not iterators: a step may add components or children as it runs.
    for (std::size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i) {
        Component& c = *object.components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            Guard(c, "Awake", [&c] { c.Awake(); });
        }
        // Awake may have removed this component, shifted the list or deactivated the object, so
        // its place is checked before c is used again.
        if (i < object.components_.size() && object.components_[i].get() == &c && c.enabled_ &&
            object.activeInHierarchy_) {
            EnableComponent(c);
        }
    }
    for (std::size_t i = 0; i < object.children_.size() && object.activeInHierarchy_; ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeSelf_) {
            Activate(child);
        }
    }
}

// Stops routines as well as disabling components; DisableComponent alone leaves routines running,
// so they end with the object's activity, not the component's. Branches that are already inactive
// return at once.
void Engine::Deactivate(GameObject& object) {
    if (!object.activeInHierarchy_) {
        return;
    }
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            StopRoutinesOf(*b);
        }
        DisableComponent(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        Deactivate(*object.children_[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void Engine::RunInvokes() {
    if (invokes_.empty()) {
        return;
    }
    // Due calls are moved to their own list before any runs, because a call may add to invokes_.
    // They run by due time, then by order of request: calls due at 0.9 and 1.0 that fall in one
    // frame run in that order.
    const double now = time_ + kTimeEpsilon;
    dueInvokes_.clear();
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (it->target == nullptr) {
            it = invokes_.erase(it);
        } else if (it->due <= now) {
            dueInvokes_.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(dueInvokes_.begin(), dueInvokes_.end(),
                     [](const PendingInvoke& a, const PendingInvoke& b) {
                         return a.due != b.due ? a.due < b.due : a.order < b.order;
                     });
    for (std::size_t i = 0; i < dueInvokes_.size(); ++i) {
        Behaviour* target = dueInvokes_[i].target.get();
        if (target == nullptr) {
            continue;  // cancelled or destroyed by an earlier call of this batch
        }
        const std::string method = dueInvokes_[i].method;
        const double repeat = dueInvokes_[i].repeat;
        const double due = dueInvokes_[i].due;
        if (const Behaviour::Method* m = target->FindMethod(method)) {
            auto call = m->call;
            Guard(*target, method.c_str(), [&] { call(*target); });
        }
        // The next time counts from the old due time, not from now, so late frames cause no drift:
        // due at 1.0 with repeat 0.5, run at 1.01, gives 1.5. A negative repeat means once, and
        // the floor keeps a zero repeat moving forward. A target cleared during the call ends the
        // repetition.
        if (repeat >= 0 && dueInvokes_[i].target != nullptr) {
            invokes_.push_back(
                {dueInvokes_[i].target, method, due + std::max(repeat, 1e-4), repeat, invokeOrder_++});
        }
    }
    dueInvokes_.clear();
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineId Engine::StartRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        throw std::invalid_argument("StartCoroutine with an empty routine");
    }
    const RoutineId id = nextRoutine_++;
    // Listed before its first resume, so ResumeRoutine can find the entry by id. The body runs at
    // once up to its first suspension, and may have finished by the time the id is returned.
    routines_.push_back({id, Ref<Behaviour>(&owner), handle});
    ResumeRoutine(id, handle);
    return id;
}

// Runs one leg of a routine, then looks its entry up by id, since the body may start others and so
// move the vector's storage. The wait is reset first, so an old condition cannot carry over into
// the next suspension.
void Engine::ResumeRoutine(RoutineId id, Routine::Handle handle) {
    ++routineDepth_;
    handle.promise().wait = {};
    handle.resume();
    --routineDepth_;
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [id](const RunningRoutine& r) { return r.id == id; });
    if (it == routines_.end()) {
        return;
    }
    if (handle.done()) {
        if (auto error = handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Behaviour* owner = it->owner.get();
                Debug::LogError((owner ? owner->TypeName() + " on '" + owner->gameObject().name + "'"
                                       : std::string("a routine")) +
                                ": routine threw: " + e.what());
            } catch (...) {
                Debug::LogError("a routine threw an unknown exception");
            }
        }
        handle.destroy();
        // The entry stays, emptied, because RunRoutines may be walking the list by index;
        // CompactRoutines erases it later.
        it->handle = {};
    } else if (it->owner == nullptr) {
        handle.destroy();  // stopped while it ran
        it->handle = {};
    }
}

void Engine::RunRoutines(bool endOfFrame) {
    // Routines started during this pass lie beyond the count; they have already had their first
    // leg in StartRoutine.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineId id = routines_[i].id;
        Routine::Handle handle =
            routines_[i].handle;  // not const: libc++ 14 destroys through a non-const handle
        if (!handle) {
            continue;
        }
        Behaviour* owner = routines_[i].owner.get();
        if (owner == nullptr || !owner->gameObject().activeInHierarchy()) {
            // Inside a resume, this handle may belong to a coroutine that is still executing, and
            // destroying one that is not suspended is undefined behaviour.
            if (routineDepth_ == 0) {
                handle.destroy();
                routines_[i].handle = {};
            }
            continue;
        }
        const RoutineWait& wait = handle.promise().wait;
        bool resume = false;
        switch (wait.kind) {
            case WaitKind::Seconds:
                resume = !endOfFrame && time_ + kTimeEpsilon >= wait.until;
                break;
            case WaitKind::NextFrame:
                // With wait.frame at 10, frame 11 is the first that resumes it, so a routine
                // cannot go round twice in one frame.
                resume = !endOfFrame && frame_ > wait.frame;
                break;
            case WaitKind::EndOfFrame:
                resume = endOfFrame;
                break;
            case WaitKind::Until:
                resume = !endOfFrame && frame_ > wait.frame && wait.ready && wait.ready();
                break;
            case WaitKind::None:
                resume = !endOfFrame;
                break;
        }
        if (resume) {
            ResumeRoutine(id, handle);
        }
    }
}

// Only clears the owner, because a routine may be stopping itself from its own body. ResumeRoutine
// or CompactRoutines frees the frame once it is suspended.
void Engine::StopRoutinesOf(const Behaviour& b) {
    for (auto& r : routines_) {
        if (r.handle && r.owner.get() == &b) {
            r.owner.Reset();
        }
    }
}

void Engine::CompactRoutines() {
    for (auto& r : routines_) {
        if (r.handle && r.owner == nullptr) {
            r.handle.destroy();
            r.handle = {};
        }
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
        routines_.end());
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::MarkDestroy(Object& object, float delay) {
    // A delay runs on the scaled clock and leaves the object unmarked, so it can still be
    // destroyed sooner. Immediate requests only queue the id, and destroyPending_ turns repeats
    // into no-ops.
    if (delay > 0) {
        timedDestroys_.push_back({object.id(), time_ + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->destroyPending_) {
            return;
        }
        go->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c) != nullptr) {
            throw std::logic_error("a transform cannot be destroyed apart from its game object");
        }
        if (c->destroyPending_) {
            return;
        }
        c->destroyPending_ = true;
    }
    destroyQueue_.push_back(object.id());
}

// Loops until the queue stays empty, as OnDestroy may queue more. Ids matter here: a child freed
// with its parent earlier in the batch resolves to null and is skipped.
void Engine::RunDeferredDestruction() {
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(destroyQueue_);
        for (ObjectId id : batch) {
            Object* o = detail::ResolveHandle(id);
            if (o == nullptr) {
                continue;
            }
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            }
        }
    }
}

// Tells the whole subtree, parent first, while all of it is still allocated. removing_ is set
// first, so a handler that tries to destroy or activate the object again has no effect. Components
// that never woke get no OnDestroy.
void Engine::NotifyDestroy(GameObject& object) {
    object.removing_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            StopRoutinesOf(*b);
            RemoveFromStepLists(*b);
        }
        if (c.awoken_ && !c.destroyed_) {
            c.destroyed_ = true;
            Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        NotifyDestroy(*object.children_[i]);
    }
}

// The order is OnDisable throughout the subtree, then OnDestroy, then release of the memory.
void Engine::DestroyNow(GameObject& object) {
    if (object.removing_) {
        return;
    }
    const ObjectId id = object.id();
    Deactivate(object);
    NotifyDestroy(object);
    // OnDestroy handlers may have removed the object already.
    if (detail::ResolveHandle(id) != &object) {
        return;
    }
    if (object.parent_ != nullptr) {
        auto& siblings = object.parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
        if (it != siblings.end()) {
            // Taken out of the list before it dies, so its destructor runs at the end of this
            // block, when the siblings are already consistent.
            std::unique_ptr<GameObject> owned = std::move(*it);
            siblings.erase(it);
            GameObject::NoteChangeIn(*object.parent_);
        }
    } else if (object.scene_ != nullptr) {
        object.scene_->ReleaseRoot(object).reset();
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_ && c.gameObject_ == nullptr) {
        return;
    }
    DisableComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        StopRoutinesOf(*b);
        RemoveFromStepLists(*b);
    }
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
    GameObject* owner = c.gameObject_;
    // When the whole object is coming down, NotifyDestroy may be walking this list, so the
    // component is left to be freed with its owner.
    if (owner == nullptr || owner->removing_) {
        return;
    }
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        GameObject::NoteChangeIn(*owner);
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

namespace {

// Start-up's trace: how far the scene's builder has got.
void TraceSceneBuild(std::string_view scene, const SceneBuild& build) {
    if (StartupTrace::enabled()) {
        const std::string step = "scene \"" + std::string(scene) + "\" built to " +
                                 std::to_string(std::lround(build.built() * 100)) + " %";
        StartupTrace::Mark(step.c_str());
    }
}

// A whole builder as one group; the parameters live in the coroutine's frame.
SceneBuild WholeScene(std::function<void(Scene&)> builder, Scene& scene) {
    builder(scene);
    co_return;
}

}  // namespace

// Wraps a plain builder as a build with a single group, so both kinds of scene load by the same
// path.
void Engine::RegisterScene(std::string name, std::function<void(Scene&)> builder) {
    RegisterSceneInGroups(std::move(name),
                          [b = std::move(builder)](Scene& scene) { return WholeScene(b, scene); });
}

// Registering a name again replaces its builder in place, which keeps names unique.
void Engine::RegisterSceneInGroups(std::string name, std::function<SceneBuild(Scene&)> builder) {
    for (auto& [n, b] : sceneBuilders_) {
        if (n == name) {
            b = std::move(builder);
            return;
        }
    }
    sceneBuilders_.emplace_back(std::move(name), std::move(builder));
}

bool Engine::HasScene(std::string_view name) const {
    return std::any_of(sceneBuilders_.begin(), sceneBuilders_.end(),
                       [&](const auto& p) { return p.first == name; });
}

// The reference points into sceneBuilders_, so registering a new name can invalidate it.
const std::function<SceneBuild(Scene&)>& Engine::Builder(std::string_view name) const {
    auto it = std::find_if(sceneBuilders_.begin(), sceneBuilders_.end(),
                           [&](const auto& p) { return p.first == name; });
    if (it == sceneBuilders_.end()) {
        throw std::invalid_argument("no scene named \"" + std::string(name) + "\" is registered");
    }
    return it->second;
}

// The lookup is made for its exception: an unknown name fails at the call, not at the end of the
// frame. If called several times before then, the last name wins.
void Engine::LoadScene(std::string_view name) {
    (void)Builder(name);
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
}

Scene& Engine::LoadSceneNow(std::string_view name) {
    // Looked up before the old scene is cleared, so an unknown name leaves that scene intact.
    const auto& builder = Builder(name);
    active_->Clear();
    RunDeferredDestruction();
    active_ = std::make_unique<Scene>(std::string(name), false);
    SceneBuild build = builder(*active_);
    // Runs every group within this call, waiting for the worker between them. The scene goes live
    // only when complete.
    while (!build.Step()) {
        TraceSceneBuild(name, build);
        build.WaitForWorker();
    }
    active_->GoLive();
    TraceSceneBuild(name, build);
    return *active_;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    // A request made during a load gets the operation already under way, even if it names another
    // scene.
    if (loading_) {
        if (loading_->sceneName() != name) {
            Debug::LogWarning("scene \"" + std::string(name) + "\" asked for while \"" +
                              loading_->sceneName() + "\" is loading: one scene change at a time");
        }
        return loading_;
    }
    const auto& builder = Builder(name);
    loading_ = std::make_shared<AsyncOperation>(std::string(name));
    loadingScene_ = std::make_unique<Scene>(std::string(name), false);
    loadingBuild_ = builder(*loadingScene_);  // suspended before its first group
    loadingBuilt_ = false;
    loadingFrame_ = frame_;
    return loading_;
}

void Engine::AdvanceSceneLoad() {
    if (!loading_) {
        return;
    }
    AsyncOperation& op = *loading_;
    // Asked for during this frame: the frame is shown as it is, the first group comes with the next.
    if (loadingFrame_ == frame_) {
        return;
    }
    if (!loadingBuilt_) {
        // Set only while a group is being built, and cleared on success and on a std::exception
        // alike.
        building_ = loadingScene_.get();
        try {
            loadingBuilt_ = loadingBuild_.Step();
        } catch (const std::exception& e) {
            building_ = nullptr;
            Debug::LogError("loading scene \"" + op.sceneName() + "\" failed: " + e.what());
            // A failed load also counts as done, so whoever polls the operation stops waiting; the
            // active scene is untouched. op refers into *loading_, so that pointer is released
            // last.
            op.failed_ = true;
            op.done_ = true;
            loadingBuild_ = {};
            loadingScene_->Clear();
            loadingScene_.reset();
            loading_.reset();
            return;
        }
        building_ = nullptr;
        TraceSceneBuild(op.sceneName(), loadingBuild_);
        // Building fills the first nine tenths, so a half-built scene reports 0.45. The last tenth
        // comes with activation.
        op.progress_ = 0.9f * std::clamp(loadingBuild_.built(), 0.0f, 1.0f);
        if (!loadingBuilt_) {
            return;
        }
        op.progress_ = 0.9f;
    }
    // A finished scene can wait here for many frames; loadingBuilt_ keeps later calls from
    // stepping the build again.
    if (!op.allowSceneActivation) {
        return;
    }
    loadingBuild_ = {};
    active_->Clear();
    RunDeferredDestruction();
    active_ = std::move(loadingScene_);
    // Empties loading_ before GoLive, so code run by the new scene can begin another load, while
    // this copy keeps the finished operation alive to be marked done.
    const std::shared_ptr<AsyncOperation> done = std::move(loading_);
    active_->GoLive();
    done->progress_ = 1.0f;
    done->done_ = true;
}

Scene& Engine::ResetScene(std::string name) {
    active_->Clear();
    RunDeferredDestruction();
    // Built with true, like the constructor's scenes, and so not followed by GoLive as loaded
    // scenes are. The persistent scene is left alone.
    active_ = std::make_unique<Scene>(std::move(name), true);
    return *active_;
}

}  // namespace canopy
