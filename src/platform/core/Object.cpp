/*
 * Issues the ids that handles are checked against, and carries out removal, cloning and the move
 * into the scene kept across loads. An object takes its slot when constructed and gives it up in
 * its destructor, so its handles go dead at that point and not when Destroy is called. With a
 * current engine, Destroy only marks the object; without one it removes it at once. Instantiate
 * copies and adjusts a whole tree before linking it, and under an active parent activates it last.
 */
#include "platform/core/Object.h"

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace canopy {
namespace detail {

// Freed indices are reused last in, first out, with the generation Release left there. If slot 5
// is released at generation 3 it moves to 4, so the next object gets {5, 4} and an old {5, 3} no
// longer matches.
ObjectId HandleTable::Allocate(Object* object) {
    if (slots_.empty()) {
        slots_.push_back({});  // index 0 stays unused
    }
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

// An id with index 0, out of range or of an earlier generation is ignored, so releasing the same
// id twice cannot put its index on the free list twice and give two objects one slot.
void HandleTable::Release(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size() || slots_[id.index].generation != id.generation) {
        return;
    }
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    free_.push_back(id.index);
}

}  // namespace detail

Object::Object() : id_(detail::g_handles.Allocate(this)) {}
Object::Object(const Object&) : id_(detail::g_handles.Allocate(this)) {}
Object::~Object() {
    detail::g_handles.Release(id_);
}

void Object::Destroy(Object* object, float delay) {
    if (object == nullptr) {
        return;
    }
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->destruction().Mark(*object, delay, engine->time());
    } else {
        DestroyImmediate(object);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr) {
        return;
    }
    Engine* engine = Engine::CurrentOrNull();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (engine != nullptr) {
            engine->destruction().DestroyNow(*go);
            return;
        }
        // No engine: the object is a template or lives in a scene nobody ticks; no steps to run.
        // What was kept about its tree is found again all the same.
        if (GameObject* parent = go->parent()) {
            // The parent or scene hands back ownership, and resetting that pointer runs the
            // destructors before this call returns.
            parent->ReleaseChild(*go).reset();
        } else {
            go->scene()->ReleaseRoot(*go).reset();
        }
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c) != nullptr) {
            throw std::logic_error("a transform cannot be destroyed apart from its game object");
        }
        if (engine != nullptr) {
            engine->destruction().DestroyNow(*c);
            return;
        }
        c->gameObject().ReleaseComponent(*c).reset();
    }
}

void Object::DontDestroyOnLoad(GameObject& object) {
    Engine& engine = Engine::Current();
    GameObject* root = &object;
    // Scenes hand over whole roots, so a nested object brings its entire tree along.
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    Scene& persistent = engine.persistentScene();
    if (root->scene() == &persistent || root->scene() == nullptr) {
        return;
    }
    auto owned = root->scene()->ReleaseRoot(*root);
    persistent.AdoptRoot(std::move(owned), persistent.rootCount());
}

GameObject& Object::Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original, parent, false);
}

GameObject& Object::Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    CloneMap map;
    std::vector<Component*> copies;
    std::unique_ptr<GameObject> copy = original.CopyTree(map, copies);
    copy->name += "(Clone)";
    if (instantiateInWorldSpace && parent != nullptr) {
        // The copy is not linked yet: its world values under `parent` follow from its local ones.
        const Transform& from = original.transform();
        Transform& to = copy->transform();
        to.SetLocalPosition(parent->InverseTransformPoint(from.position()));
        const Vector3 euler = from.eulerAngles();
        // Only z is made relative to the parent: a world angle of 90 under a parent at 30 becomes
        // 60.
        to.SetLocalEulerAngles({euler.x, euler.y, euler.z - parent->eulerAngles().z});
        const Vector3 scale = from.lossyScale();
        const Vector3 parentScale = parent->lossyScale();
        // A world scale of 6 under a parent scale of 2 becomes 3; under a parent scale of 0 it
        // stays 6 instead of becoming infinite.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        to.SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                          safeDiv(scale.z, parentScale.z)});
    }
    // Runs once CopyTree has finished, so no component sees a half-filled map, and before the copy
    // is linked or activated.
    for (Component* c : copies) {
        c->OnCloned(map);
    }
    // Taken before the pointer is moved away; the object keeps its address when its owner changes.
    GameObject& result = *copy;
    Scene* scene = nullptr;
    if (parent != nullptr) {
        scene = parent->gameObject().scene();
    } else if (Engine* engine = Engine::CurrentOrNull()) {
        scene = &engine->targetScene();
    }
    if (scene == nullptr) {
        throw std::logic_error("Instantiate needs a parent or a running engine to place the copy in");
    }
    if (parent != nullptr) {
        GameObject& parentObject = parent->gameObject();
        parentObject.AdoptChild(std::move(copy));
        if (parentObject.activeInHierarchy() && result.activeSelf()) {
            Engine::Current().lifecycle().Activate(result);
        }
    } else {
        scene->AdoptRoot(std::move(copy), scene->rootCount());
    }
    return result;
}

}  // namespace canopy
