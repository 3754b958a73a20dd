/*
 * Creates, finds, switches and takes apart scene objects. Create and Find hand the work to a
 * scene. SetActive and Attach change the object's own state first, then have the engine run
 * lifecycle steps if the hierarchy around it is active.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace canopy {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition, the transform last.
    children_.clear();
    // Popped one by one because a vector does not promise the order in which it destroys its
    // elements.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    if (parent != nullptr) {
        return parent->gameObject().scene_->CreateGameObject(std::move(name), parent);
    }
    return Engine::Current().targetScene().CreateGameObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& engine = Engine::Current();
    if (GameObject* found = engine.activeScene().Find(nameOrPath)) {
        return found;
    }
    return engine.persistentScene().Find(nameOrPath);
}

bool GameObject::IsDestroyPending() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (o->destroyPending_) {
            return true;
        }
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // A root has no parent to ask, so its scene's live flag decides; under an inactive parent only
    // activeSelf_ changes.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr && scene_->isLive());
    if (!parentActive) {
        return;
    }
    Engine& engine = Engine::Current();
    if (active) {
        engine.Activate(*this);
    } else {
        engine.Deactivate(*this);
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    NoteChangeIn(*this);
    if (activeInHierarchy_) {
        Engine& engine = Engine::Current();
        engine.Guard(ref, "Awake", [&] {
            // Set before the call, so a component whose Awake throws still counts as awoken.
            ref.awoken_ = true;
            ref.Awake();
        });
        // Awake may have disabled or destroyed the component, or deactivated this object, so all
        // three are checked afterwards.
        if (ref.enabled_ && !ref.destroyPending_ && activeInHierarchy_) {
            engine.EnableComponent(ref);
        }
    }
    return ref;
}

}  // namespace canopy
