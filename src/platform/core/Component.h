#pragma once
// A component is attached to exactly one game object, which owns it. Engine components (renderers,
// colliders) use the creation/enable/disable/destroy steps below; scripts derive from Behaviour,
// which adds the per-frame steps.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentAllocator.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace canopy {

class Behaviour;
class CloneMap;
class Engine;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    // The object, or nullptr for a copy that no object has taken yet.
    [[nodiscard]] GameObject* gameObjectOrNull() const { return gameObject_; }
    [[nodiscard]] Transform& transform() const;

    // The component's own switch; the object's active flags sit above it.
    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True when the component is enabled and its object is active in a live scene.
    [[nodiscard]] bool isActiveAndEnabled() const;
    // True once Destroy was called on the component or its object (removal at the end of the frame).
    [[nodiscard]] bool IsDestroyPending() const;

    template <class T>
    T* GetComponent() const;

    // This component as a script, or nullptr: the engine asks it of every component it enables,
    // disables or destroys, more cheaply than a cast would.
    [[nodiscard]] virtual Behaviour* AsBehaviour() { return nullptr; }

    // The component's class name, for log lines.
    [[nodiscard]] std::string TypeName() const;

    // Makes a copy of a component of the type it was added as (Instantiate copies components so).
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    // Ties a component no object owns yet to `owner`, which has just taken it; `cloner`, when given,
    // is how it is copied from then on (a clone keeps its original's). Throws std::logic_error when it
    // already belongs to an object.
    void BindTo(GameObject& owner, Cloner cloner = nullptr);
    // A copy of the component's settings that belongs to no object yet. Throws std::logic_error for a
    // component that was not added through AddComponent.
    [[nodiscard]] std::unique_ptr<Component> Clone() const;

    // The steps the engine sends (override them in a derived class; the engine alone calls them).
    // Runs once, when the object is first active in a live scene.
    virtual void Awake() {}
    // Runs each time the component becomes enabled and active.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Runs once before the component is removed (object destruction or component destruction).
    virtual void OnDestroy() {}
    // Called on each component of a fresh copy once the whole tree has been copied, so handles that
    // pointed into the original tree can be moved to the copy (map.Remap).
    virtual void OnCloned(const CloneMap& map) { (void)map; }

    // Components are allocated from pools that keep them close together (see ComponentAllocator).
    static void* operator new(std::size_t size) { return detail::ComponentAllocator::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        detail::ComponentAllocator::Free(p, size);
    }

protected:
    Component() = default;
    // Copies the component's settings; the copy belongs to no object until the engine attaches it.
    Component(const Component& other);

private:
    // The switch first: it fills the padding after the object header, so a transform's position,
    // parent flag and version still share its first cache line.
    bool enabled_ = true;
    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
};

// Maps the objects and components of an original tree to their copies during Instantiate.
class CloneMap {
public:
    void Add(const Object& original, Object& copy) { pairs_.push_back({original.id(), &original, &copy}); }
    // The copy of `original` when it lies inside the copied tree; otherwise `original` unchanged.
    template <class T>
    [[nodiscard]] Ref<T> Remap(const Ref<T>& original) const {
        for (const Pair& p : pairs_) {
            if (p.original == original.id()) {
                return Ref<T>(static_cast<T*>(p.copy));
            }
        }
        return original;
    }
    // Moves the listeners of `delegate` (a delegate of a copy) that are methods of objects inside the
    // copied tree to those objects' copies, in their places; listeners outside the tree, free
    // functions and lambdas stay as they are. A component calls it on each of its delegates, so a
    // copied tree reports to itself and still to whoever outside it listened to the original.
    template <class... Args>
    void RemapListeners(MulticastDelegate<Args...>& delegate) const {
        const std::vector<Callback<Args...>> listeners = delegate.callbacks();
        for (const Callback<Args...>& cb : listeners) {
            if (Object* copy = CopyOf(cb.owner())) {
                delegate.Replace(cb, cb.BoundOn(*copy));
            }
        }
    }

private:
    [[nodiscard]] Object* CopyOf(const Object* original) const {
        if (original == nullptr) {
            return nullptr;
        }
        for (const Pair& p : pairs_) {
            if (p.originalObject == original) {
                return p.copy;
            }
        }
        return nullptr;
    }

    struct Pair {
        ObjectId original;
        const Object* originalObject;
        Object* copy;
    };
    std::vector<Pair> pairs_;
};

}  // namespace canopy
