#pragma once
// The engine's scenes: the active one, the one kept across loads, the registered builders, and the
// loads — at the end of the frame, at once, or in the background a group per frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"

namespace canopy::detail {

class DestroyQueue;

class SceneLoader {
public:
    using Builder = std::function<SceneBuild(Scene&)>;

    explicit SceneLoader(DestroyQueue& destroy);
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Empties every scene, the one being loaded first.
    void Shutdown();

    [[nodiscard]] Scene& active() { return *active_; }
    [[nodiscard]] Scene& persistent() { return *persistent_; }
    // Where new root objects go: the scene being built, else the active one.
    [[nodiscard]] Scene& target() { return building_ != nullptr ? *building_ : *active_; }

    void Register(std::string name, Builder builder);
    [[nodiscard]] bool Has(std::string_view name) const;
    // Throws std::invalid_argument for a name that is not registered.
    void LoadAtEndOfFrame(std::string_view name);
    Scene& LoadNow(std::string_view name);
    Scene& Reset(std::string name);
    std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name, int frame);
    [[nodiscard]] const std::shared_ptr<AsyncOperation>& loading() const { return loading_; }
    // The end of frame `frame`: a load asked for during it, then the next group of a background load
    // (and its activation once it is ready and allowed).
    void EndOfFrame(int frame);

private:
    [[nodiscard]] const Builder& Find(std::string_view name) const;
    // The active scene torn down, `next` made active.
    void Replace(std::unique_ptr<Scene> next);
    void AdvanceLoad(int frame);

    DestroyQueue& destroy_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::pair<std::string, Builder>> builders_;
    std::string pending_;
    bool hasPending_ = false;
    // The background load: its operation, the scene being built and the builder's state.
    std::shared_ptr<AsyncOperation> loading_;
    std::unique_ptr<Scene> loadingScene_;
    SceneBuild loadingBuild_;
    bool loadingBuilt_ = false;
    int loadingFrame_ = -1;      // the frame the load was asked for in
    Scene* building_ = nullptr;  // set while a background builder runs
};

}  // namespace canopy::detail
