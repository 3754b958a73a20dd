#pragma once
// What the engine keeps about each game object and component as it goes through its life: active in
// the hierarchy, awake, enabled as far as OnEnable/OnDisable went, started, marked for destruction,
// being removed. Every object carries one; anyone may read it, only the lifecycle dispatcher and the
// destroy queue change it, so the flags always say which steps have run.
namespace canopy::detail {

class LifecycleDispatcher;
class DestroyQueue;

class ObjectState {
public:
    // Game objects: it and all its parents are active and its scene is live.
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Destroy was called on it (game object or component); removal at the end of the frame.
    [[nodiscard]] bool destroyPending() const { return destroyPending_; }
    // Game objects: OnDestroy has been sent to it; removal is under way.
    [[nodiscard]] bool removing() const { return removing_; }
    // Components: Awake ran.
    [[nodiscard]] bool awoken() const { return awoken_; }
    // Components: OnEnable ran and OnDisable has not yet.
    [[nodiscard]] bool enableNotified() const { return enableNotified_; }
    // Components: OnDestroy ran.
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    // Behaviours: Start ran, or is queued to run before the behaviour's next step.
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] bool startQueued() const { return startQueued_; }

private:
    friend class LifecycleDispatcher;
    friend class DestroyQueue;

    // One byte: it sits in the object header's padding, so a component's own fields and a
    // transform's hot ones stay where they are.
    bool activeInHierarchy_ : 1 = false;
    bool destroyPending_ : 1 = false;
    bool removing_ : 1 = false;
    bool awoken_ : 1 = false;
    bool enableNotified_ : 1 = false;
    bool destroyed_ : 1 = false;
    bool started_ : 1 = false;
    bool startQueued_ : 1 = false;
};

}  // namespace canopy::detail
