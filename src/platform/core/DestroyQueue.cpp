/*
 * Takes objects and components away in two stages: a mark stores an id, and a later drain resolves
 * it and tears down what still exists. Delayed marks wait in their own list until MarkDue moves
 * them to the queue, so MarkDue has to run before Run for them to go in the same frame. Teardown
 * deactivates, then calls OnDestroy, then has the parent, scene or owner release the object,
 * checking again after handlers that may have removed it.
 */
#include "platform/core/DestroyQueue.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/LifecycleDispatcher.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/StepGuard.h"

namespace canopy::detail {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // frame times are sums of floats; compare with slack
}

void DestroyQueue::Mark(Object& object, float delay, double now) {
    if (delay > 0) {
        timed_.push_back({object.id(), now + delay});
        return;
    }
    if (dynamic_cast<Transform*>(&object) != nullptr) {
        throw std::logic_error("a transform cannot be destroyed apart from its game object");
    }
    ObjectState& state = object.objectState();
    if (state.destroyPending_) {
        return;
    }
    state.destroyPending_ = true;
    queue_.push_back(object.id());
}

void DestroyQueue::MarkDue(double now) {
    for (auto it = timed_.begin(); it != timed_.end();) {
        // Marked at 1.0 with a delay of 0.5, an object is due at 1.5; a clock that has summed to
        // 1.4999995 already counts.
        if (now + kTimeEpsilon >= it->due) {
            if (Object* o = ResolveHandle(it->target)) {
                Mark(*o, 0, now);
            }
            it = timed_.erase(it);
        } else {
            ++it;
        }
    }
}

void DestroyQueue::Run() {
    while (!queue_.empty()) {
        // OnDestroy may mark more objects. They land in the emptied queue_, not in the vector
        // being walked, and the outer loop picks them up.
        std::vector<ObjectId> batch;
        batch.swap(queue_);
        for (ObjectId id : batch) {
            Object* o = ResolveHandle(id);
            if (o == nullptr) {
                continue;
            }
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyNow(*c);
            }
        }
    }
}

void DestroyQueue::NotifyDestroy(GameObject& object) {
    // Set before any handler runs, so a nested DestroyNow on this object returns at once and one
    // on its components leaves the list being walked intact.
    object.objectState().removing_ = true;
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Retire(*components[i]);
    }
    const auto& children = object.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        NotifyDestroy(*children[i]);
    }
}

void DestroyQueue::Retire(Component& c) {
    if (auto* b = c.AsBehaviour()) {
        routines_.StopAllOf(*b);
        lifecycle_.RemoveFromStepLists(*b);
    }
    ObjectState& state = c.objectState();
    // A component that never woke gets no OnDestroy. The flag is set ahead of the call so a
    // handler that destroys its own component cannot trigger a second one.
    if (state.awoken_ && !state.destroyed_) {
        state.destroyed_ = true;
        Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
}

void DestroyQueue::DestroyNow(GameObject& object) {
    if (object.objectState().removing_) {
        return;
    }
    const ObjectId id = object.id();
    lifecycle_.Deactivate(object);
    NotifyDestroy(object);
    // OnDestroy handlers may have removed the object already.
    if (ResolveHandle(id) != &object) {
        return;
    }
    if (GameObject* parent = object.parent()) {
        parent->ReleaseChild(object).reset();
    } else if (Scene* scene = object.scene()) {
        scene->ReleaseRoot(object).reset();
    }
}

void DestroyQueue::DestroyNow(Component& c) {
    GameObject* owner = c.gameObjectOrNull();
    if (c.objectState().destroyed_ && owner == nullptr) {
        return;
    }
    lifecycle_.Disable(c);
    Retire(c);
    // Read again because the handlers run by Disable and Retire may have detached the component.
    owner = c.gameObjectOrNull();
    if (owner == nullptr || owner->objectState().removing_) {
        return;
    }
    owner->ReleaseComponent(c).reset();
}

}  // namespace canopy::detail
