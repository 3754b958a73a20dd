#pragma once
// A scene owns its root game objects. A scene is live once the engine has loaded it: only objects of
// live scenes are active in the hierarchy and get steps. Templates sit in a scene that never goes live.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace canopy {

class Scene {
public:
    explicit Scene(std::string name, bool live = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool isLive() const { return live_; }

    // A new empty object at the root of this scene, or under `parent` (which must be in this scene).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;
    // An object by name, depth first over the roots; `activeOnly` skips inactive ones and their
    // subtrees. A name with "/" is a path from a root.
    [[nodiscard]] GameObject* Find(std::string_view nameOrPath, bool activeOnly = true) const;

    // Upkeep, for the engine and the hierarchy.
    //
    // Makes the scene live and activates its roots in order.
    void GoLive();
    // Removes every object (OnDisable, OnDestroy) without going through deferred destruction.
    void Clear();
    [[nodiscard]] std::size_t rootCount() const { return roots_.size(); }
    // Takes `root` at place `index` among the roots (past the end: the last place); it becomes active
    // or inactive as the scene's liveness says.
    void AdoptRoot(std::unique_ptr<GameObject> root, std::size_t index);
    // The same without activation: the caller settles it.
    void InsertRoot(std::unique_ptr<GameObject> root, std::size_t index);
    // Gives up a root; throws std::logic_error when it is not one.
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& root);
    // Moves a root to place `index` among the roots (past the end: the last place).
    void MoveRoot(GameObject& root, std::size_t index);

private:
    std::string name_;
    bool live_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace canopy
