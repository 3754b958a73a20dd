/*
 * Builds and edits the tree of objects: a parent owns its children and components through
 * unique_ptr, while parent_, scene_ and transform_ are plain pointers back into that tree. The
 * edits that change its shape finish with NoteChangeIn, which stamps the root reached at that
 * moment, so links have to be in place before it is called. Activation is left to the lifecycle
 * dispatcher, which is called from SetActive and Attach but not from linking, moving, releasing or
 * copying.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace canopy {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto transform = std::make_unique<Transform>();
    transform->BindTo(*this);
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition, the transform last.
    children_.clear();
    // Popped one by one because a vector does not promise the order in which it destroys its
    // elements. The transform sits at index 0, so it goes last.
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

// The active scene wins when both scenes hold a match; the persistent scene is searched only after
// it finds nothing.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& engine = Engine::Current();
    if (GameObject* found = engine.activeScene().Find(nameOrPath)) {
        return found;
    }
    return engine.persistentScene().Find(nameOrPath);
}

bool GameObject::IsDestroyPending() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (o->objectState().destroyPending()) {
            return true;
        }
    }
    return false;
}

// The switch is recorded even when the parent is inactive, and no lifecycle call follows then.
// When the parent is activated later, Activate reads activeSelf to decide whether to go into this
// object.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // A root has no parent to ask, so its scene being live takes that place; a root of no scene
    // counts as inactive.
    const bool parentActive =
        parent_ ? parent_->activeInHierarchy() : (scene_ != nullptr && scene_->isLive());
    if (!parentActive) {
        return;
    }
    detail::LifecycleDispatcher& lifecycle = Engine::Current().lifecycle();
    if (active) {
        lifecycle.Activate(*this);
    } else {
        lifecycle.Deactivate(*this);
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    component->BindTo(*this, cloner);
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Stamped before Attached runs, so an Awake that consults a cache kept against the version
    // already sees it as stale.
    NoteChangeIn(*this);
    if (activeInHierarchy()) {
        Engine::Current().lifecycle().Attached(ref);
    }
    return ref;
}

// Sets the upward links only; putting the object in the parent's children_ is the caller's part.
void GameObject::LinkUnder(GameObject* parent, Scene* scene) {
    // Every change of parent goes through here so the transform's root fast path stays true.
    parent_ = parent;
    transform_->NoteParentLink(parent != nullptr);
    NoteChangeIn(*this);
    // Scene membership of the subtree follows.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene;
        for (auto& child : o->children_) {
            stack.push_back(child.get());
        }
    }
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    ref.LinkUnder(this, scene_);
}

std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    // The released child still has its old parent_ until it is linked again. This stamps the tree
    // it left; the later LinkUnder stamps the tree it joins with a higher number.
    NoteChangeIn(*this);
    return owned;
}

std::unique_ptr<Component> GameObject::ReleaseComponent(Component& c) {
    if (components_.empty()) {
        return nullptr;
    }
    // The search starts at index 1, so the transform can never be given up. The empty check above
    // keeps begin() + 1 within the vector.
    auto it = std::find_if(components_.begin() + 1, components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it == components_.end()) {
        return nullptr;
    }
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    NoteChangeIn(*this);
    return owned;
}

void GameObject::MoveChild(GameObject& child, std::size_t index) {
    const auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) {
        throw std::logic_error("'" + child.name + "' is not among its siblings");
    }
    // An index past the end means the last place. Staying put changes nothing, so the hierarchy's
    // version and everything kept against it stay as they are.
    const auto from = static_cast<std::size_t>(it - children_.begin());
    const std::size_t to = std::min(index, children_.size() - 1);
    if (to == from) {
        return;
    }
    // `to` is the final place, counted after the removal. With A B C D, moving A to 2 leaves B C D
    // and inserting at 2 gives B C A D.
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
    NoteChangeIn(child);
}

// Copies parent before children, and components in their order. Transforms go into the map but not
// into `copies`. No Awake or OnEnable is run here.
std::unique_ptr<GameObject> GameObject::CopyTree(CloneMap& map, std::vector<Component*>& copies) const {
    auto copy = std::make_unique<GameObject>(name);
    copy->activeSelf_ = activeSelf_;
    map.Add(*this, *copy);
    // Every object is born with its transform; the copy's takes the original's local values.
    auto transform = std::make_unique<Transform>(*transform_);
    transform->BindTo(*copy);
    copy->transform_ = transform.get();
    // Replaces the transform the constructor made, which is destroyed here; transform_ already
    // points to the new one.
    copy->components_[0] = std::move(transform);
    map.Add(*transform_, *copy->transform_);
    for (std::size_t i = 1; i < components_.size(); ++i) {
        const Component& c = *components_[i];
        std::unique_ptr<Component> cc = c.Clone();
        cc->BindTo(*copy);
        map.Add(c, *cc);
        copies.push_back(cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : children_) {
        std::unique_ptr<GameObject> childCopy = child->CopyTree(map, copies);
        GameObject& ref = *childCopy;
        copy->children_.push_back(std::move(childCopy));
        ref.LinkUnder(copy.get(), nullptr);
    }
    return copy;
}

}  // namespace canopy
