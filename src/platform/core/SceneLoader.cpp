/*
 * Swaps the active scene for a newly built one, at once, at the end of the frame or in the
 * background, while the persistent scene stays. Each route ends in Replace, which tears the old
 * scene down before the new one takes its place. A builder fills a scene that is not live, and
 * GoLive then activates it as a whole. A non-null loading_ marks the one background load in
 * progress, which EndOfFrame advances by a Step per frame.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/DestroyQueue.h"
#include "platform/log/Debug.h"
#include "platform/log/StartupTrace.h"

namespace canopy::detail {
namespace {

// Start-up's trace: how far the scene's builder has got.
void TraceSceneBuild(std::string_view scene, const SceneBuild& build) {
    if (StartupTrace::enabled()) {
        const std::string step = "scene \"" + std::string(scene) + "\" built to " +
                                 std::to_string(std::lround(build.built() * 100)) + " %";
        StartupTrace::Mark(step.c_str());
    }
}

}  // namespace

SceneLoader::SceneLoader(DestroyQueue& destroy)
    : destroy_(destroy),
      active_(std::make_unique<Scene>("Untitled", true)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)) {}

void SceneLoader::Shutdown() {
    // The builder's coroutine goes before the scene, since it was started with a reference to that
    // scene.
    loadingBuild_ = {};
    if (loadingScene_) {
        loadingScene_->Clear();
    }
    active_->Clear();
    persistent_->Clear();
}

void SceneLoader::Register(std::string name, Builder builder) {
    for (auto& [n, b] : builders_) {
        if (n == name) {
            // Registering a name again replaces its builder, so names stay unique.
            b = std::move(builder);
            return;
        }
    }
    builders_.emplace_back(std::move(name), std::move(builder));
}

bool SceneLoader::Has(std::string_view name) const {
    return std::any_of(builders_.begin(), builders_.end(), [&](const auto& p) { return p.first == name; });
}

const SceneLoader::Builder& SceneLoader::Find(std::string_view name) const {
    auto it =
        std::find_if(builders_.begin(), builders_.end(), [&](const auto& p) { return p.first == name; });
    if (it == builders_.end()) {
        throw std::invalid_argument("no scene named \"" + std::string(name) + "\" is registered");
    }
    return it->second;
}

void SceneLoader::LoadAtEndOfFrame(std::string_view name) {
    (void)Find(name);
    // The unknown name has already thrown at the call, not at the frame's end. A second request in
    // the same frame overwrites the first, so only the last one loads.
    pending_ = std::string(name);
    hasPending_ = true;
}

void SceneLoader::Replace(std::unique_ptr<Scene> next) {
    active_->Clear();
    // Runs while active_ still holds the old scene, so queued destruction is finished before that
    // Scene is freed.
    destroy_.Run();
    active_ = std::move(next);
}

Scene& SceneLoader::LoadNow(std::string_view name) {
    const Builder& builder = Find(name);
    // Made active before the builder runs, so that target() already sends new root objects here.
    Replace(std::make_unique<Scene>(std::string(name), false));
    SceneBuild build = builder(*active_);
    while (!build.Step()) {
        TraceSceneBuild(name, build);
        // Blocks until the worker job is done; otherwise Step would do nothing and this loop would
        // spin.
        build.WaitForWorker();
    }
    active_->GoLive();
    TraceSceneBuild(name, build);
    return *active_;
}

Scene& SceneLoader::Reset(std::string name) {
    Replace(std::make_unique<Scene>(std::move(name), true));
    return *active_;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadAsync(std::string_view name, int frame) {
    // A repeated request shares the running operation. A request for another scene is dropped with
    // a warning, and its caller also gets the running operation.
    if (loading_) {
        if (loading_->sceneName() != name) {
            Debug::LogWarning("scene \"" + std::string(name) + "\" asked for while \"" +
                              loading_->sceneName() + "\" is loading: one scene change at a time");
        }
        return loading_;
    }
    const Builder& builder = Find(name);
    loading_ = std::make_shared<AsyncOperation>(std::string(name));
    loadingScene_ = std::make_unique<Scene>(std::string(name), false);
    loadingBuild_ = builder(*loadingScene_);  // suspended before its first group
    loadingBuilt_ = false;
    loadingFrame_ = frame;
    return loading_;
}

void SceneLoader::EndOfFrame(int frame) {
    if (hasPending_) {
        // Cleared before the load, so that a request made by the new scene's Awake survives until
        // the next frame's end.
        hasPending_ = false;
        LoadNow(pending_);
    }
    AdvanceLoad(frame);
}

void SceneLoader::AdvanceLoad(int frame) {
    if (!loading_) {
        return;
    }
    AsyncOperation& op = *loading_;
    // Asked for during this frame: the frame is shown as it is, the first group comes with the next.
    if (loadingFrame_ == frame) {
        return;
    }
    if (!loadingBuilt_) {
        // Redirects target() only while the builder runs; between groups, new root objects still
        // go to the active scene.
        building_ = loadingScene_.get();
        try {
            loadingBuilt_ = loadingBuild_.Step();
        } catch (const std::exception& e) {
            building_ = nullptr;
            Debug::LogError("loading scene \"" + op.sceneName() + "\" failed: " + e.what());
            op.failed_ = true;
            op.done_ = true;
            loadingBuild_ = {};
            loadingScene_->Clear();
            loadingScene_.reset();
            // Comes last because op refers into loading_. Callers holding the shared pointer still
            // see failed_ and done_, and a new load can start.
            loading_.reset();
            return;
        }
        building_ = nullptr;
        TraceSceneBuild(op.sceneName(), loadingBuild_);
        // Building fills the first 0.9 of the progress: a share of 0.5 gives 0.45. The clamp holds
        // it there if a builder yields a share outside 0..1.
        op.progress_ = 0.9f * std::clamp(loadingBuild_.built(), 0.0f, 1.0f);
        if (!loadingBuilt_) {
            return;
        }
        op.progress_ = 0.9f;
    }
    // A finished scene waits here frame after frame; loadingBuilt_ keeps Step from being called
    // again.
    if (!op.allowSceneActivation) {
        return;
    }
    loadingBuild_ = {};
    Replace(std::move(loadingScene_));
    // Emptied before GoLive, so that an Awake in the new scene can start another background load,
    // while the local pointer keeps this operation alive to be marked done.
    const std::shared_ptr<AsyncOperation> done = std::move(loading_);
    active_->GoLive();
    done->progress_ = 1.0f;
    done->done_ = true;
}

}  // namespace canopy::detail
