/*
 * Owns a scene's root objects in sibling order and hands them over as unique_ptrs when the
 * hierarchy changes. An object becomes active only under a live scene or an active parent, and
 * activation goes through the current engine's lifecycle. AdoptRoot settles activation itself;
 * InsertRoot and ReleaseRoot leave it to the caller, as Transform::SetParent needs. A scene can be
 * filled while it is not live and then switched on as a whole by GoLive.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"

namespace canopy {

Scene::Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}

Scene::~Scene() {
    roots_.clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    if (parent != nullptr) {
        GameObject& p = parent->gameObject();
        p.AdoptChild(std::move(object));
        // The object is adopted first, so Activate finds it in its place. Under an inactive parent
        // it simply stays inactive.
        if (p.activeInHierarchy()) {
            Engine::Current().lifecycle().Activate(ref);
        }
    } else {
        AdoptRoot(std::move(object), roots_.size());
    }
    return ref;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_) {
        roots.push_back(r.get());
    }
    return roots;
}

namespace {

GameObject* FindIn(GameObject& object, std::string_view name, bool activeOnly) {
    // An inactive object hides its whole subtree, even children whose own flag is on.
    if (activeOnly && !object.activeSelf()) {
        return nullptr;
    }
    if (object.name == name) {
        return &object;
    }
    for (const auto& child : object.children()) {
        if (GameObject* found = FindIn(*child, name, activeOnly)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

GameObject* Scene::Find(std::string_view nameOrPath, bool activeOnly) const {
    const std::size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& root : roots_) {
            if (root->name != rootName || (activeOnly && !root->activeSelf())) {
                continue;
            }
            // For "World/Trees/Oak" this asks a root "World" for "Trees/Oak"; if the path fails
            // there, the next root of the same name is tried. "World/" leaves an empty path, which
            // finds nothing.
            Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
            // In a scene that is not live no object is active in the hierarchy, so that test would
            // reject every match; there only the root's own flag counts.
            if (t != nullptr && (!activeOnly || t->gameObject().activeInHierarchy() || !live_)) {
                return &t->gameObject();
            }
        }
        return nullptr;
    }
    for (const auto& root : roots_) {
        if (GameObject* found = FindIn(*root, nameOrPath, activeOnly)) {
            return found;
        }
    }
    return nullptr;
}

void Scene::InsertRoot(std::unique_ptr<GameObject> root, std::size_t index) {
    GameObject& ref = *root;
    ref.LinkUnder(nullptr, this);
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())),
                  std::move(root));
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root, std::size_t index) {
    GameObject& ref = *root;
    // Read before the root is relinked, so that the lifecycle runs only on a real change; a root
    // active both before and after gets no calls.
    const bool wasActive = ref.activeInHierarchy();
    InsertRoot(std::move(root), index);
    const bool nowActive = live_ && ref.activeSelf();
    if (nowActive && !wasActive) {
        Engine::Current().lifecycle().Activate(ref);
    } else if (!nowActive && wasActive) {
        Engine::Current().lifecycle().Deactivate(ref);
    }
}

void Scene::MoveRoot(GameObject& root, std::size_t index) {
    const auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) {
        throw std::logic_error("'" + root.name + "' is not among its siblings");
    }
    // An index past the end means the last place. Staying put changes nothing, so the hierarchy's
    // version and everything kept against it stay as they are.
    const auto from = static_cast<std::size_t>(it - roots_.begin());
    // The moved root counts among the places, so with three roots index 9 becomes 2. Moving A in A
    // B C to 2 erases it first (B C), then inserts at 2, giving B C A.
    const std::size_t to = std::min(index, roots_.size() - 1);
    if (to == from) {
        return;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
    GameObject::NoteChangeIn(root);
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& root) {
    // From the back: scenes are emptied last root first.
    auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.rend()) {
        throw std::logic_error("'" + root.name + "' is not a root of scene '" + name_ + "'");
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    // A reverse iterator's base() lies one past its element, so the next one's base() is the
    // forward position of the root itself.
    roots_.erase(std::next(it).base());
    GameObject::NoteChangeIn(root);
    return owned;
}

void Scene::GoLive() {
    // Set before any activation, so that roots created by a component's Awake see a live scene in
    // AdoptRoot.
    live_ = true;
    Engine& engine = Engine::Current();
    // Copy: a component's Awake may create more roots, which activate themselves on creation.
    const auto roots = GetRootGameObjects();
    for (GameObject* root : roots) {
        if (root->activeSelf() && !root->activeInHierarchy()) {
            engine.lifecycle().Activate(*root);
        }
    }
}

void Scene::Clear() {
    Engine* engine = Engine::CurrentOrNull();
    while (!roots_.empty()) {
        // The last root is looked up anew on each pass, because destruction callbacks may change
        // the list. The loop ends only because DestroyNow takes the root out of it.
        GameObject& root = *roots_.back();
        if (engine != nullptr) {
            engine->destruction().DestroyNow(root);
        } else {
            roots_.pop_back();
        }
    }
}

}  // namespace canopy
