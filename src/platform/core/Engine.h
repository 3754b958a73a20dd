#pragma once
// The engine: scenes, the frame loop and its services. One engine exists at a time (tests make one
// per test); the static façades (GameObject::Find, Time, Object::Destroy) act on it.
//
// One frame, Tick(dt), a schedule over the engine's parts (systems tick at the FramePhase named):
//   systems at BeginFrame (input)
//   fixed steps: while the accumulator holds 0.02 s — pending Starts, FixedUpdate, systems at
//   FixedStep (physics)
//   pending Starts, Update (the lifecycle dispatcher), delayed calls due (the invoke queue),
//   routines (the routine scheduler), systems at Tweens, then at Animation, LateUpdate, systems at
//   Render (OnRenderImage chain), end-of-frame routines, systems at EndFrame, deferred destruction
//   (the destroy queue), then a pending scene load, or the next group of a background load and its
//   activation once it is ready and allowed (the scene loader).
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/DestroyQueue.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/InvokeQueue.h"
#include "platform/core/LifecycleDispatcher.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneLoader.h"

namespace canopy {

namespace detail {
// A small number for each kind of system, given out as each kind is first asked for: systems are
// looked up many times a frame (every Input call), and a slot is one load where comparing type names
// is a string comparison per system passed.
std::size_t NextSystemSlot();
template <class T>
std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
}
}  // namespace detail

// What an engine is made with.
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
    [[nodiscard]] Scene& activeScene() { return scenes_.active(); }
    [[nodiscard]] Scene& persistentScene() { return scenes_.persistent(); }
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
    [[nodiscard]] const std::shared_ptr<AsyncOperation>& sceneLoad() const { return scenes_.loading(); }

    template <class T>
    T& GetSystem();
    template <class T>
    [[nodiscard]] T* FindSystem() const;

    [[nodiscard]] int frameCount() const { return frame_; }
    // Sets the engine's clock back to where a new engine's stands (time 0, frame 0, no fixed step
    // owed), leaving the scenes and the random source as they are: a program that starts recording
    // once a scene loaded in the background has gone live starts from the state a new engine with
    // that scene loaded at once would be in.
    void RestartClock();

    // Logs an exception that escaped a component's step ("Type.Step on 'object' threw: what"), the
    // way the engine reports its own steps; for systems that call components (physics triggers).
    static void ReportStepError(const Component& c, std::string_view step, std::exception_ptr error);

    // Scaled seconds since the engine started, without single-precision rounding.
    [[nodiscard]] double time() const { return time_; }
    // Where new root objects go: the scene being built in the background, else the active one.
    [[nodiscard]] Scene& targetScene() { return scenes_.target(); }

    // The parts the frame is made of, for the classes whose calls they serve.
    [[nodiscard]] detail::LifecycleDispatcher& lifecycle() { return lifecycle_; }
    [[nodiscard]] detail::InvokeQueue& invokes() { return invokes_; }
    [[nodiscard]] detail::RoutineScheduler& routines() { return routines_; }
    [[nodiscard]] detail::DestroyQueue& destruction() { return destruction_; }

private:
    EngineSettings settings_;
    // Declared in the order they depend on one another.
    detail::RoutineScheduler routines_;
    detail::LifecycleDispatcher lifecycle_{routines_};
    detail::DestroyQueue destruction_{lifecycle_, routines_};
    detail::InvokeQueue invokes_;
    detail::SceneLoader scenes_{destruction_};

    // In the order they were created, each with its slot; bySlot_ finds them, null where none.
    std::vector<std::pair<std::size_t, std::unique_ptr<EngineSystem>>> systems_;
    std::vector<EngineSystem*> bySlot_;
    // The systems of each phase, in the order they were created.
    std::array<std::vector<EngineSystem*>, kFramePhaseCount> hooked_;
    void Hook(EngineSystem& system);
    void RunPhase(FramePhase phase, float deltaTime);

    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    int frame_ = 0;
};

template <class T>
T& Engine::GetSystem() {
    if (T* existing = FindSystem<T>()) {
        return *existing;
    }
    auto system = std::make_unique<T>();
    T& ref = *system;
    const std::size_t slot = detail::SystemSlot<T>();
    if (bySlot_.size() <= slot) {
        bySlot_.resize(slot + 1, nullptr);
    }
    bySlot_[slot] = &ref;
    systems_.emplace_back(slot, std::move(system));
    Hook(ref);
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    const std::size_t slot = detail::SystemSlot<T>();
    return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
}

}  // namespace canopy
