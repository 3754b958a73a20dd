#pragma once
// Destruction: objects and components marked with Object::Destroy are removed at the end of the
// frame (or once their delay of scaled time is over), with OnDisable and OnDestroy first; the
// immediate forms remove at once.
#include <vector>

#include "platform/core/ObjectId.h"

namespace canopy {
class Component;
class GameObject;
class Object;
}  // namespace canopy

namespace canopy::detail {

class LifecycleDispatcher;
class RoutineScheduler;

class DestroyQueue {
public:
    DestroyQueue(LifecycleDispatcher& lifecycle, RoutineScheduler& routines)
        : lifecycle_(lifecycle), routines_(routines) {}
    DestroyQueue(const DestroyQueue&) = delete;
    DestroyQueue& operator=(const DestroyQueue&) = delete;

    // Marks `object` for removal at the end of this frame, or `delay` seconds after scaled time
    // `now`. Throws std::logic_error for a transform.
    void Mark(Object& object, float delay, double now);
    // Marks the objects whose delay is over at scaled time `now`.
    void MarkDue(double now);
    // Removes everything marked, and what the removals mark in turn.
    void Run();
    // Removes at once: deactivation, OnDestroy down the tree, then the object leaves its parent or
    // scene. Nothing happens for an object already being removed.
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& c);

private:
    struct Timed {
        ObjectId target;
        double due;
    };
    void NotifyDestroy(GameObject& object);
    // Stops a component's routines, takes it off the step lists and calls its OnDestroy, once, if it
    // woke.
    void Retire(Component& c);

    LifecycleDispatcher& lifecycle_;
    RoutineScheduler& routines_;
    std::vector<ObjectId> queue_;
    std::vector<Timed> timed_;
};

}  // namespace canopy::detail
