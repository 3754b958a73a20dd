/*
 * Drives the frame: Tick advances the clocks, pays out fixed steps from an accumulator, runs the
 * per-frame steps, and leaves destruction and scene changes to the end. The engine keeps time in
 * doubles and copies it into the static Time values. One global pointer lets static calls reach
 * the running engine. Systems sit in one list per phase, and shutdown empties the scenes, then the
 * routines, then frees the systems.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

#include "platform/core/Random.h"
#include "platform/core/StepGuard.h"
#include "platform/core/Time.h"
#include "platform/log/Debug.h"

namespace canopy {
namespace {

// process-lifetime: set by the running engine as it starts and cleared as it goes
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // frame times are sums of floats; compare with slack

// A whole builder as one group; the parameters live in the coroutine's frame.
SceneBuild WholeScene(std::function<void(Scene&)> builder, Scene& scene) {
    builder(scene);
    co_return;
}

}  // namespace

std::size_t detail::NextSystemSlot() {
    static std::atomic<std::size_t> next{0};  // process-lifetime: slots are the same for every engine
    // fetch_add returns the old value, so the first slot is 0 and slots can index bySlot_
    // directly.
    return next.fetch_add(1);
}

double detail::RoutineClock() {
    return Engine::Current().time();
}
int detail::RoutineFrame() {
    return Engine::Current().frameCount();
}

Engine::Engine(EngineSettings settings) : settings_(settings) {
    // Checked before g_current is touched: a constructor that throws never gets its destructor
    // run, so the engine already running stays current.
    if (g_current != nullptr) {
        throw std::logic_error("an engine is already running; only one may exist at a time");
    }
    g_current = this;
    Time::deltaTime = 0;
    Time::unscaledDeltaTime = 0;
    Time::fixedDeltaTime = settings.fixedDeltaTime;
    Time::time = 0;
    Time::unscaledTime = 0;
    Time::timeScale = 1;
    Time::frameCount = 0;
    Time::timeAsDouble = 0;
    Random::InitState(settings.seed);
}

Engine::~Engine() {
    // Components may talk to systems while they go, so scenes are emptied before systems are freed.
    try {
        // An exception leaving a destructor would end the program, so it is logged and the rest of
        // the teardown goes on.
        scenes_.Shutdown();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("engine shutdown: ") + e.what());
    }
    routines_.DestroyAll();
    // These lists hold plain pointers, so they are emptied before the systems they point to are
    // freed.
    for (auto& hooked : hooked_) {
        hooked.clear();
    }
    // Newest first: a system that asked for another in its constructor was stored after it, so it
    // goes while the other still exists. The slot is cleared first so FindSystem cannot return a
    // system that is being destroyed.
    while (!systems_.empty()) {
        bySlot_[systems_.back().first] = nullptr;
        systems_.pop_back();
    }
    // Cleared after the steps above, whose handlers may still call Current. The members' own
    // destructors run later and find no engine.
    g_current = nullptr;
}

// Time::timeScale and Time::fixedDeltaTime keep their values.
void Engine::RestartClock() {
    time_ = 0;
    unscaledTime_ = 0;
    fixedAccumulator_ = 0;
    frame_ = 0;
    Time::deltaTime = 0;
    Time::unscaledDeltaTime = 0;
    Time::time = 0;
    Time::unscaledTime = 0;
    Time::frameCount = 0;
    Time::timeAsDouble = 0;
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::ReportStepError(const Component& c, std::string_view step, std::exception_ptr error) {
    detail::ReportStepError(c, step, std::move(error));
}

void Engine::Tick(float deltaTime) {
    // A negative delta becomes a frame of zero length, which is still counted and run in full.
    if (deltaTime < 0) {
        deltaTime = 0;
    }
    ++frame_;
    const float scaled = deltaTime * Time::timeScale;
    time_ += scaled;
    unscaledTime_ += deltaTime;
    Time::frameCount = frame_;
    Time::unscaledDeltaTime = deltaTime;
    Time::time = static_cast<float>(time_);
    Time::timeAsDouble = time_;
    Time::unscaledTime = static_cast<float>(unscaledTime_);

    // Time::deltaTime still holds the previous frame's value during this phase; the current one
    // arrives as the argument.
    RunPhase(FramePhase::BeginFrame, scaled);

    const double fixed = settings_.fixedDeltaTime;
    // The cap limits how many fixed steps one long frame can cause; time_ has still advanced by
    // the full scaled amount.
    fixedAccumulator_ += std::min(scaled, Time::maximumDeltaTime);
    // With steps of 0.02, an accumulator of 0.05 gives two steps and carries 0.01 over. One of
    // 0.0199995 still gives a step through the slack and ends just below zero, which the clamp
    // after the loop resets. The step length must be above zero for the loop to end.
    while (fixedAccumulator_ + kTimeEpsilon >= fixed) {
        fixedAccumulator_ -= fixed;
        Time::deltaTime = settings_.fixedDeltaTime;
        lifecycle_.RunPendingStarts();
        lifecycle_.RunStep(detail::StepKind::FixedUpdate);
        RunPhase(FramePhase::FixedStep, settings_.fixedDeltaTime);
    }
    if (fixedAccumulator_ < 0) {
        fixedAccumulator_ = 0;
    }

    // The fixed steps left their own length here, so the frame's value is set before Update reads
    // it.
    Time::deltaTime = scaled;
    lifecycle_.RunPendingStarts();
    lifecycle_.RunStep(detail::StepKind::Update);
    invokes_.Run(time_);
    // The flag selects the pass: false for the routines that follow Update, true for the
    // end-of-frame ones after Render.
    routines_.Run(false, time_, frame_);
    RunPhase(FramePhase::Tweens, scaled);
    RunPhase(FramePhase::Animation, scaled);
    lifecycle_.RunStep(detail::StepKind::LateUpdate);
    RunPhase(FramePhase::Render, scaled);
    routines_.Run(true, time_, frame_);
    RunPhase(FramePhase::EndFrame, scaled);

    destruction_.MarkDue(time_);
    destruction_.Run();
    // Comes after Run, which stops the routines of the behaviours it destroys.
    routines_.Compact();
    scenes_.EndOfFrame(frame_);
}

void Engine::RunPhase(FramePhase phase, float deltaTime) {
    // By index: a system may create another as it runs, which joins this phase at once.
    const std::vector<EngineSystem*>& systems = hooked_[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i]->Tick(phase, deltaTime);
    }
}

void Engine::Hook(EngineSystem& system) {
    // A system that hooks several phases joins several lists; appending keeps each list in
    // creation order.
    for (std::size_t p = 0; p < kFramePhaseCount; ++p) {
        if (system.Hooks(static_cast<FramePhase>(p))) {
            hooked_[p].push_back(&system);
        }
    }
}

void Engine::Run(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) {
        Tick(deltaTime);
    }
}

void Engine::RegisterScene(std::string name, std::function<void(Scene&)> builder) {
    // WholeScene takes the builder by value, so each load copies it into its own coroutine and the
    // registered one stays usable for the next load.
    RegisterSceneInGroups(std::move(name),
                          [b = std::move(builder)](Scene& scene) { return WholeScene(b, scene); });
}

void Engine::RegisterSceneInGroups(std::string name, std::function<SceneBuild(Scene&)> builder) {
    scenes_.Register(std::move(name), std::move(builder));
}

bool Engine::HasScene(std::string_view name) const {
    return scenes_.Has(name);
}

void Engine::LoadScene(std::string_view name) {
    scenes_.LoadAtEndOfFrame(name);
}

Scene& Engine::LoadSceneNow(std::string_view name) {
    return scenes_.LoadNow(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    return scenes_.LoadAsync(name, frame_);
}

Scene& Engine::ResetScene(std::string name) {
    return scenes_.Reset(std::move(name));
}

}  // namespace canopy
