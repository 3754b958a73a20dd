#pragma once
// The engine: scenes, the frame loop and its services. One engine exists at a time (tests make one
// per test); the static façades (GameObject::Find, Time, Object::Destroy) act on it.
//
// One frame, Tick(dt):
//   systems' BeginFrame (input)
//   fixed steps: while the accumulator holds 0.02 s — pending Starts, FixedUpdate, systems' FixedStep
//   pending Starts, Update, delayed calls due, routines, systems' UpdateTweens, UpdateAnimation,
//   LateUpdate, systems' Render (OnRenderImage chain), end-of-frame routines, systems' EndFrame,
//   deferred destruction, then a pending scene load, or the next group of a background load (and
//   its activation once it is ready and allowed).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"

namespace canopy {

struct EngineSettings {
    std::uint32_t seed = 1;        // the engine's random source is seeded with this
    float fixedDeltaTime = 0.02f;  // seconds per fixed step
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine in use; throws when there is none.
    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame of `deltaTime` real seconds (scaled by Time::timeScale).
    void Tick(float deltaTime);
    // Runs `frames` frames of `deltaTime` each.
    void Run(int frames, float deltaTime);

    // Scenes. The active scene receives new objects; the persistent one holds objects kept across
    // loads. Scene builders are registered by name and run when the scene is loaded.
    [[nodiscard]] Scene& activeScene() { return *active_; }
    [[nodiscard]] Scene& persistentScene() { return *persistent_; }
    void RegisterScene(std::string name, std::function<void(Scene&)> builder);
    // A builder that yields between groups of objects (see SceneBuild.h).
    void RegisterSceneInGroups(std::string name, std::function<SceneBuild(Scene&)> builder);
    [[nodiscard]] bool HasScene(std::string_view name) const;
    // Replaces the active scene at the end of the current frame (as engines do).
    void LoadScene(std::string_view name);
    // Replaces the active scene now: the old one is torn down, the builder fills the new one, then it
    // goes live. For tests, tools and the program's start.
    Scene& LoadSceneNow(std::string_view name);
    // A new empty live scene made active now (tests).
    Scene& ResetScene(std::string name = "Test");
    // Starts loading `name` in the background (see AsyncOperation.h); objects of the persistent
    // scene are kept across the change. One load at a time: asked again while one is under way, for
    // whatever scene, this returns the load under way. Throws std::invalid_argument for a scene
    // that is not registered.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // The background load under way, or nullptr.
    [[nodiscard]] const std::shared_ptr<AsyncOperation>& sceneLoad() const { return loading_; }

    template <class T>
    T& GetSystem();
    template <class T>
    [[nodiscard]] T* FindSystem() const;

    [[nodiscard]] int frameCount() const { return frame_; }

    // Logs an exception that escaped a component's step ("Type.Step on 'object' threw: what"), the
    // way the engine reports its own steps; for systems that call components (physics triggers).
    static void ReportStepError(const Component& c, std::string_view step, std::exception_ptr error);

    // Logs an exception that escaped a component's step ("Type.Step on 'object' threw: what"), the
    // way the engine reports its own steps; for systems that call components (physics triggers).

private:
    friend class Behaviour;
    friend class GameObject;
    friend class Object;
    friend class Component;
    friend class Scene;
    friend class Transform;
    friend double detail::RoutineClock();
    friend int detail::RoutineFrame();

    struct PendingInvoke {
        Ref<Behaviour> target;
        std::string method;
        double due;
        double repeat;  // < 0: once
        std::uint64_t order;
    };
    struct RunningRoutine {
        RoutineId id;
        Ref<Behaviour> owner;
        Routine::Handle handle;
    };
    struct TimedDestroy {
        ObjectId target;
        double due;
    };
    struct StepList {
        std::vector<Behaviour*> items;
        bool dirty = false;
    };

    // Lifecycle plumbing.
    void Activate(GameObject& object);    // object became active in the hierarchy
    void Deactivate(GameObject& object);  // object stopped being active
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueStart(Behaviour& b);
    void RunPendingStarts();
    void RunStep(StepList& list, std::uint8_t bit, const char* stepName);
    void AddToStepLists(Behaviour& b);
    void RemoveFromStepLists(Behaviour& b);
    void CompactStepList(StepList& list, int which);
    void RunInvokes();
    void RunRoutines(bool endOfFrame);
    void ResumeRoutine(RoutineId id, Routine::Handle handle);
    void CompactRoutines();
    void StopRoutinesOf(const Behaviour& b);
    void RunDeferredDestruction();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void NotifyDestroy(GameObject& object);
    void MarkDestroy(Object& object, float delay);
    RoutineId StartRoutine(Behaviour& owner, Routine routine);
    // Where new root objects go: the scene being built, else the active one.
    [[nodiscard]] Scene& targetScene() { return building_ != nullptr ? *building_ : *active_; }
    [[nodiscard]] const std::function<SceneBuild(Scene&)>& Builder(std::string_view name) const;
    void AdvanceSceneLoad();

    // Runs one step of a component; an exception ends that step only and is logged.
    template <class F>
    void Guard(Component& c, const char* step, F&& f) {
        try {
            f();
        } catch (...) {
            ReportStepError(c, step, std::current_exception());
        }
    }

    EngineSettings settings_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::pair<std::string, std::function<SceneBuild(Scene&)>>> sceneBuilders_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    // The background load: its operation, the scene being built and the builder's state.
    std::shared_ptr<AsyncOperation> loading_;
    std::unique_ptr<Scene> loadingScene_;
    SceneBuild loadingBuild_;
    bool loadingBuilt_ = false;
    int loadingFrame_ = -1;      // the frame the load was asked for in
    Scene* building_ = nullptr;  // set while a builder runs

    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;

    StepList update_;
    StepList fixedUpdate_;
    StepList lateUpdate_;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<PendingInvoke> invokes_;
    std::vector<PendingInvoke> dueInvokes_;  // the batch being called; CancelInvoke reaches it too
    std::uint64_t invokeOrder_ = 0;
    std::vector<RunningRoutine> routines_;
    RoutineId nextRoutine_ = 1;
    std::vector<ObjectId> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;

    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    int frame_ = 0;
    int stepDepth_ = 0;     // > 0 while a step list is being walked; compaction waits
    int routineDepth_ = 0;  // > 0 while a routine runs; stopped routines are freed afterwards
};

template <class T>
T& Engine::GetSystem() {
    if (T* existing = FindSystem<T>()) {
        return *existing;
    }
    auto system = std::make_unique<T>();
    T& ref = *system;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    for (const auto& [type, system] : systems_) {
        if (type == std::type_index(typeid(T))) {
            return static_cast<T*>(system.get());
        }
    }
    return nullptr;
}

}  // namespace canopy
