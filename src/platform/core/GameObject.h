#pragma once
// A named object in a scene: a transform, components and children, all owned here. Active flags:
// `activeSelf` is the object's own switch; it is active in the hierarchy when it and all its parents
// are, and its scene is live (templates and scenes being built are not).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace canopy {

class Scene;

class GameObject final : public Object {
public:
    std::string name;

    // An object of no scene, never active; objects are made through Create or a scene.
    explicit GameObject(std::string objectName);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    // Creates an empty object at the root of the active scene (or under `parent`).
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // The first active object with this name in the live scenes, depth first; a name with "/" is a
    // path from a root object ("Canvas/Panel"). nullptr when absent.
    static GameObject* Find(std::string_view nameOrPath);

    [[nodiscard]] Transform& transform() const { return *transform_; }
    [[nodiscard]] Scene* scene() const { return scene_; }
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return objectState().activeInHierarchy(); }
    // Switches the object; when that changes whether it is active in the hierarchy, its components
    // and its children's get Awake (first time), OnEnable/OnDisable, and Start before their next step.
    void SetActive(bool active);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    // The first component of type T that is not marked for destruction. Destroy takes effect at
    // the end of the frame and GetComponent finds the component until then; whoever looks for one
    // to keep using (get-or-add) must not be handed one that is about to go.
    template <class T>
    [[nodiscard]] T* GetLiveComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    // This object's, then its children's depth first; inactive children only when asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    [[nodiscard]] GameObject* parent() const { return parent_; }
    // Goes up with every change of a parent, of sibling order, of a scene's roots or of an object's
    // list of components, so caches that keep objects (or components found on them) in hierarchy
    // order can tell when to work it out again.
    [[nodiscard]] static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }
    // The object at the top of this one's tree (itself when it has no parent).
    [[nodiscard]] const GameObject& root() const {
        const GameObject* o = this;
        while (o->parent_ != nullptr) {
            o = o->parent_;
        }
        return *o;
    }
    // On a root: the hierarchy version of the latest change inside its tree (the root itself
    // included, and any object or component coming into it or leaving it). Changes in other trees
    // leave it, so a cache of what lies in one tree can keep it over them. A change touching two
    // trees (a move from one to the other) gives both a value neither held before.
    [[nodiscard]] std::uint64_t treeVersion() const { return treeVersion_; }
    // True once Destroy was called on it or an ancestor (it is removed at the end of the frame).
    [[nodiscard]] bool IsDestroyPending() const;

    // Upkeep of the tree, for the scene, the transform and the engine; each keeps the hierarchy's
    // versions and the transforms' parent flags true. Activation is the caller's.
    //
    // Links this object (and its subtree) under `parent` (nullptr: a root) in `scene`.
    void LinkUnder(GameObject* parent, Scene* scene);
    // Takes `child` as the last child, in this object's scene.
    void AdoptChild(std::unique_ptr<GameObject> child);
    // Gives up a child, or a component other than the transform; nullptr when it is not one.
    std::unique_ptr<GameObject> ReleaseChild(GameObject& child);
    std::unique_ptr<Component> ReleaseComponent(Component& c);
    // Moves a child to place `index` among its siblings (past the end: the last place).
    void MoveChild(GameObject& child, std::size_t index);
    // A copy of this tree, placed nowhere yet, with every copied component in `copies` and every
    // original in `map`.
    [[nodiscard]] std::unique_ptr<GameObject> CopyTree(CloneMap& map, std::vector<Component*>& copies) const;
    // Something in `object`'s tree changed: its children, its components, its place among its
    // siblings, or its own coming or going.
    static void NoteChangeIn(GameObject& object) {
        ++hierarchyVersion_;
        const_cast<GameObject&>(object.root()).treeVersion_ = hierarchyVersion_;
    }

private:
    Component& Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    // process-lifetime: only grows, so a tree's version never repeats an earlier one
    static inline std::uint64_t hierarchyVersion_ = 0;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::uint64_t treeVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    std::vector<std::unique_ptr<GameObject>> children_;
    bool activeSelf_ = true;
};

namespace detail {
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& original) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(original));
    } else {
        throw std::logic_error(std::string("component type ") + typeid(T).name() + " cannot be copied");
    }
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every game object already has its transform");
    return static_cast<T&>(
        Attach(std::make_unique<T>(std::forward<Args>(args)...), &detail::CloneComponent<T>));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            // Nothing derives from T, so its exact type answers: one comparison of type names,
            // where a cast walks the class tree comparing at every step.
            Component& component = *c;
            if (typeid(component) == typeid(T)) {
                return static_cast<T*>(&component);
            }
        } else if (auto* typed = dynamic_cast<T*>(c.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
T* GameObject::GetLiveComponent() const {
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->IsDestroyPending()) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeSelf_) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeSelf_) {
        return found;
    }
    for (T* c : GetComponents<T>()) {
        found.push_back(c);
    }
    for (const auto& child : children_) {
        for (T* c : child->GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(c);
        }
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (T* c = o->GetComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    const GameObject* owner = gameObjectOrNull();
    return owner ? owner->GetComponent<T>() : nullptr;
}

}  // namespace canopy
