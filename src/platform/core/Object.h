#pragma once
// The base of everything that lives in a scene (game objects and components). Each object owns a slot
// in the handle table; a Ref<T> names the slot and its generation, so a handle to a removed object
// reads as none instead of dangling.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ObjectId.h"
#include "platform/core/ObjectState.h"

namespace canopy {

class CloneMap;
class Component;
class GameObject;
class Transform;

// Raised when code dereferences a handle whose object is gone.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    [[nodiscard]] ObjectId id() const { return id_; }
    // Where the object is in its life (active, awake, started, going); see ObjectState.h.
    [[nodiscard]] const detail::ObjectState& objectState() const { return state_; }
    [[nodiscard]] detail::ObjectState& objectState() { return state_; }

    // Marks the object (a game object with its children, or one component) for removal at the end
    // of the current frame, or after `delay` seconds of scaled time. Until then it stays present.
    static void Destroy(Object* object, float delay = 0.0f);
    static void Destroy(Object& object, float delay = 0.0f) { Destroy(&object, delay); }
    // Removes at once; every handle reads as none on return. For tools and tests.
    static void DestroyImmediate(Object* object);
    static void DestroyImmediate(Object& object) { DestroyImmediate(&object); }
    // Moves a root game object (or the root of the object's tree) into the scene kept across loads.
    static void DontDestroyOnLoad(GameObject& object);

    // Deep copy of a template or live object tree, named with "(Clone)", placed under `parent` (or at
    // the root of the active scene) and activated there when its own active flag is set.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // The same; with `instantiateInWorldSpace` the copy keeps the original's world position, rotation
    // and scale under `parent` (its local values are adjusted before it is placed, so its Awake and
    // OnEnable already see it where it ends up), otherwise its local ones.
    static GameObject& Instantiate(const GameObject& original, Transform* parent,
                                   bool instantiateInWorldSpace);

protected:
    Object();
    // A copy is a new object with an identity of its own.
    Object(const Object&);

private:
    ObjectId id_;
    detail::ObjectState state_;
};

}  // namespace canopy

// Resolves a handle to its object, or nullptr once the object is gone: detail::ResolveHandle.
#include "platform/core/HandleTable.h"
