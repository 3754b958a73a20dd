/*
 * Runs the coroutines of behaviours: Start takes over the frame and runs it to its first wait, and
 * Run later resumes those whose wait is over. Stopping only clears an entry's owner, and the frame
 * is destroyed later, when it is not executing. An entry with an empty handle is finished and
 * stays in the list until Compact erases it, so indices hold during a pass.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"

namespace canopy::detail {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // frame times are sums of floats; compare with slack
}

// The entry is stored before the first resume because Resume looks it up by id afterwards. The
// routine's code up to its first wait has therefore run before the caller receives the id.
RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        throw std::invalid_argument("StartCoroutine with an empty routine");
    }
    const RoutineId id = next_++;
    routines_.push_back({id, Ref<Behaviour>(&owner), handle});
    Resume(id, handle);
    return id;
}

void RoutineScheduler::Resume(RoutineId id, Routine::Handle handle) {
    ++depth_;
    handle.promise().wait = {};
    handle.resume();
    --depth_;
    // Searched afresh after the resume: the routine may have started others, and the growing
    // vector would invalidate an earlier iterator or reference.
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const Running& r) { return r.id == id; });
    if (it == routines_.end()) {
        return;
    }
    if (handle.done()) {
        // The promise caught the exception, so it is logged here and does not reach the caller of
        // Start or Run.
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
        it->handle = {};
    } else if (it->owner == nullptr) {
        handle.destroy();  // stopped while it ran
        it->handle = {};
    }
}

void RoutineScheduler::Run(bool endOfFrame, double now, int frame) {
    // The count is fixed up front, so routines started during this pass, which have already run to
    // their first wait, are not tested until the next one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineId id = routines_[i].id;
        Routine::Handle handle =
            routines_[i].handle;  // not const: libc++ 14 destroys through a non-const handle
        if (!handle) {
            continue;
        }
        Behaviour* owner = routines_[i].owner.get();
        // An inactive owner ends the routine for good; it is not paused. Inside a nested resume
        // the frame may be the one executing, so it is left alone.
        if (owner == nullptr || !owner->gameObject().activeInHierarchy()) {
            if (depth_ == 0) {
                handle.destroy();
                routines_[i].handle = {};
            }
            continue;
        }
        const RoutineWait& wait = handle.promise().wait;
        bool resume = false;
        switch (wait.kind) {
            case WaitKind::Seconds:
                // With until at 2.0, a clock of 1.9999995 already counts as due, which avoids
                // losing a frame to rounding.
                resume = !endOfFrame && now + kTimeEpsilon >= wait.until;
                break;
            case WaitKind::NextFrame:
                resume = !endOfFrame && frame > wait.frame;
                break;
            case WaitKind::EndOfFrame:
                resume = endOfFrame;
                break;
            case WaitKind::Until:
                resume = !endOfFrame && frame > wait.frame && wait.ready && wait.ready();
                break;
            case WaitKind::None:
                resume = !endOfFrame;
                break;
        }
        if (resume) {
            Resume(id, handle);
        }
    }
}

// Clearing the owner lets a routine stop itself: Resume destroys its frame once it has suspended,
// and Compact destroys those that were idle.
void RoutineScheduler::Stop(RoutineId id, const Behaviour& owner) {
    for (auto& r : routines_) {
        if (r.id == id && r.owner == &owner) {
            r.owner.Reset();
        }
    }
}

void RoutineScheduler::StopAllOf(const Behaviour& owner) {
    for (auto& r : routines_) {
        if (r.handle && r.owner.get() == &owner) {
            r.owner.Reset();
        }
    }
}

void RoutineScheduler::Compact() {
    for (auto& r : routines_) {
        if (r.handle && r.owner == nullptr) {
            r.handle.destroy();
            r.handle = {};
        }
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.handle; }),
        routines_.end());
}

// Destroying a coroutine frame is valid only while it is suspended, so this must not be called
// from inside a routine.
void RoutineScheduler::DestroyAll() {
    for (auto& r : routines_) {
        if (r.handle) {
            r.handle.destroy();
        }
    }
    routines_.clear();
}

}  // namespace canopy::detail
