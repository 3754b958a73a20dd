/*
 * Hands out object identities and carries out removal and cloning of object trees. Constructing an
 * Object claims a slot in the shared handle table and destroying it releases the slot, so handles
 * expire with their object. Removal goes through the engine when one exists and otherwise edits
 * the owning lists directly. Cloning runs in a fixed order: copy the tree detached, adjust its
 * local values, show components the finished original-to-copy map, link the copy into a scene,
 * then activate it.
 */
#include "platform/core/Object.h"

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace canopy {
namespace detail {

ObjectId HandleTable::Allocate(Object* object) {
    if (slots_.empty()) {
        slots_.push_back({});  // index 0 stays unused
    }
    std::uint32_t index;
    // Freed slots are reused last in, first out, and keep the generation that Release advanced, so
    // an old id for the same index no longer matches.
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

void HandleTable::Release(ObjectId id) {
    // A stale id fails the generation test, so releasing twice cannot free a slot that has a new
    // owner.
    if (id.index == 0 || id.index >= slots_.size() || slots_[id.index].generation != id.generation) {
        return;
    }
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    // Advancing the generation is what expires outstanding ids; after 0xFFFFFFFF it goes to 1,
    // skipping 0.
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
    // Without an engine there is no frame end to wait for, so delay is ignored and the object goes
    // at once.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->MarkDestroy(*object, delay);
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
            engine->DestroyNow(*go);
            return;
        }
        // No engine: the object is a template or lives in a scene nobody ticks; no steps to run.
        // What was kept about its tree is found again all the same.
        if (go->parent_ != nullptr) {
            // Noted before the erase, which frees go and its subtree; nothing may touch go or the
            // iterator afterwards.
            GameObject::NoteChangeIn(*go->parent_);
            auto& siblings = go->parent_->children_;
            for (auto it = siblings.begin(); it != siblings.end(); ++it) {
                if (it->get() == go) {
                    siblings.erase(it);
                    return;
                }
            }
        } else {
            GameObject::NoteChangeIn(*go);
            go->scene_->ReleaseRoot(*go).reset();
        }
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        // The game object keeps a raw pointer to its transform and CopyTree expects it at
        // components_[0], so removing it alone would break both.
        if (dynamic_cast<Transform*>(c) != nullptr) {
            throw std::logic_error("a transform cannot be destroyed apart from its game object");
        }
        if (engine != nullptr) {
            engine->DestroyComponentNow(*c);
            return;
        }
        GameObject::NoteChangeIn(*c->gameObject_);
        auto& list = c->gameObject_->components_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == c) {
                list.erase(it);
                return;
            }
        }
    }
}

void Object::DontDestroyOnLoad(GameObject& object) {
    Engine& engine = Engine::Current();
    GameObject* root = &object;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    if (root->scene_ == &engine.persistentScene() || root->scene_ == nullptr) {
        return;
    }
    // ReleaseRoot leaves the active state as it is, so AdoptRoot activates or deactivates only if
    // the new scene calls for a change.
    auto owned = root->scene_->ReleaseRoot(*root);
    engine.persistentScene().AdoptRoot(std::move(owned), engine.persistentScene().roots_.size());
}

GameObject& Object::Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original, parent, false);
}

GameObject& Object::Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    CloneMap map;
    std::vector<Component*> copies;
    std::unique_ptr<GameObject> copy = CopyTree(original, map, copies);
    copy->name += "(Clone)";
    if (instantiateInWorldSpace && parent != nullptr) {
        // The copy is not linked yet: its world values under `parent` follow from its local ones.
        const Transform& from = original.transform();
        Transform& to = copy->transform();
        to.SetLocalPosition(parent->InverseTransformPoint(from.position()));
        const Vector3 euler = from.eulerAngles();
        // Only z is taken relative to the parent: world 90 under a parent at 30 becomes local 60.
        to.SetLocalEulerAngles({euler.x, euler.y, euler.z - parent->eulerAngles().z});
        const Vector3 scale = from.lossyScale();
        const Vector3 parentScale = parent->lossyScale();
        // A parent scale near zero has no usable inverse, so the world scale is kept; otherwise 3
        // under a parent of 2 becomes 1.5.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        to.SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                          safeDiv(scale.z, parentScale.z)});
    }
    // Runs after the whole tree is copied, so the map also covers objects that come later in the
    // tree than the component.
    for (Component* c : copies) {
        c->OnCloned(map);
    }
    GameObject& result = *copy;
    Scene* scene = nullptr;
    if (parent != nullptr) {
        scene = parent->gameObject().scene_;
    } else if (Engine* engine = Engine::CurrentOrNull()) {
        scene = &engine->targetScene();
    }
    if (scene == nullptr) {
        throw std::logic_error("Instantiate needs a parent or a running engine to place the copy in");
    }
    if (parent != nullptr) {
        copy->SetParentLink(&parent->gameObject());
        copy->scene_ = scene;
        // Read before the move below, which leaves copy empty.
        GameObject* parentObject = copy->parent_;
        parentObject->children_.push_back(std::move(copy));
        // Scene membership of the subtree follows the parent.
        std::vector<GameObject*> stack{&result};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->scene_ = scene;
            for (auto& child : o->children_) {
                stack.push_back(child.get());
            }
        }
        // A child copy is activated here; for a root, AdoptRoot decides.
        if (parentObject->activeInHierarchy_ && result.activeSelf_) {
            Engine::Current().Activate(result);
        }
    } else {
        scene->AdoptRoot(std::move(copy), scene->roots_.size());
    }
    return result;
}

// Copies depth first, parents before children, and leaves the top object's parent link and the
// scene pointers to the caller.
std::unique_ptr<GameObject> Object::CopyTree(const GameObject& original, CloneMap& map,
                                             std::vector<Component*>& copies) {
    std::unique_ptr<GameObject> copy(new GameObject(original.name));
    copy->activeSelf_ = original.activeSelf_;
    map.Add(original, *copy);
    // Every object is born with its transform; the copy's takes the original's local values.
    auto transform = std::make_unique<Transform>(original.transform());
    transform->gameObject_ = copy.get();
    copy->transform_ = transform.get();
    // Replaces the transform the constructor made, which is destroyed here; the loop below starts
    // at 1 because slot 0 is done.
    copy->components_[0] = std::move(transform);
    map.Add(original.transform(), *copy->transform_);
    for (std::size_t i = 1; i < original.components_.size(); ++i) {
        const Component& c = *original.components_[i];
        if (c.cloner_ == nullptr) {
            throw std::logic_error("component " + c.TypeName() + " was not added through AddComponent");
        }
        std::unique_ptr<Component> cc = c.cloner_(c);
        // Carried over so that the copy can itself be cloned.
        cc->cloner_ = c.cloner_;
        cc->gameObject_ = copy.get();
        map.Add(c, *cc);
        copies.push_back(cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : original.children_) {
        std::unique_ptr<GameObject> childCopy = CopyTree(*child, map, copies);
        childCopy->SetParentLink(copy.get());
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

}  // namespace canopy
