#pragma once
// A scene builder that builds in groups: a coroutine that makes some objects, yields the share of
// the scene built so far (0..1), makes the next ones, and so on. Loaded in the background
// (Engine::LoadSceneAsync) it runs one group per frame; loaded at once it runs to its end.
//
//   SceneBuild BuildForest(Scene& scene) {
//       MakeBackground(scene);
//       co_yield 0.3f;
//       SceneBuild::OnWorker read{[&] { texts = ReadTreeFiles(); }};  // off the main thread
//       co_await read;
//       MakeTrees(scene, texts);
//   }
//
// OnWorker runs a job that touches no scene object (file reads, decoding) on a worker thread; the
// builder carries on in the first frame after the job has finished. Name the awaiter, as above:
// g++ 12 destroys a temporary awaiter holding a lambda twice. An exception from the builder
// or its job ends the load with that error.
#include <exception>
#include <functional>
#include <future>
#include <utility>

#include "platform/core/Coroutine.h"
#include "platform/core/RunAhead.h"

namespace canopy {

class SceneBuild {
public:
    struct promise_type {
        float built = 0;
        std::future<void> work;
        std::exception_ptr error;
        SceneBuild get_return_object() { return SceneBuild(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        coro::suspend_always yield_value(float share) noexcept {
            built = share;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    // Runs `job` on a worker thread; resumes once it has finished.
    struct OnWorker {
        std::function<void()> job;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) {
            h.promise().work = RunAhead(std::move(job));
            job = nullptr;
        }
        void await_resume() const noexcept {}
    };

    SceneBuild() = default;
    SceneBuild(SceneBuild&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    SceneBuild& operator=(SceneBuild&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;
    ~SceneBuild() { Reset(); }

    // Runs the next group (nothing while a worker job is still running). True once the builder has
    // finished. Rethrows the builder's or the job's exception.
    bool Step();
    // Blocks until the worker job the builder waits on (if any) has finished; the next Step goes on.
    void WaitForWorker();
    // The share built so far, 0..1 (1 once finished).
    [[nodiscard]] float built() const;

private:
    explicit SceneBuild(Handle h) : handle_(h) {}
    void Reset();
    Handle handle_;
};

}  // namespace canopy
