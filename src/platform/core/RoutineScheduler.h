#pragma once
// The engine's running routines (Behaviour::StartCoroutine): resumed in the frame's routine step,
// or after rendering for WaitForEndOfFrame, until they end or their owner stops being active.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace canopy {
class Behaviour;
}

namespace canopy::detail {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler() { DestroyAll(); }

    // Runs `routine` until its first wait; throws std::invalid_argument for an empty one.
    RoutineId Start(Behaviour& owner, Routine routine);
    // A stopped routine is not resumed again; its frame is freed at the end of the frame (or at
    // once when it is not running).
    void Stop(RoutineId id, const Behaviour& owner);
    void StopAllOf(const Behaviour& owner);
    // Resumes the routines whose waits are over at scaled time `now` in frame `frame`: the ordinary
    // waits, or with `endOfFrame` only those waiting for the end of the frame.
    void Run(bool endOfFrame, double now, int frame);
    // Frees stopped and finished routines.
    void Compact();
    void DestroyAll();

private:
    struct Running {
        RoutineId id;
        Ref<Behaviour> owner;
        Routine::Handle handle;
    };
    void Resume(RoutineId id, Routine::Handle handle);

    std::vector<Running> routines_;
    RoutineId next_ = 1;
    int depth_ = 0;  // > 0 while a routine runs; stopped routines are freed afterwards
};

}  // namespace canopy::detail
