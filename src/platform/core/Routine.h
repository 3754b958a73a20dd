#pragma once
// Routines: C++20 coroutines the engine resumes across frames. A routine is a function returning
// Routine that co_awaits one of the waits below; start it with Behaviour::StartCoroutine.
//
//   Routine Blink() { for (;;) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//
// Waits resume in the frame's routine step (after Update and delayed calls), except
// WaitForEndOfFrame, which resumes after rendering in the same frame.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

namespace canopy {

using RoutineId = std::uint64_t;

// What a routine waits for; None before its first wait.
enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame, Until };

// The wait a suspended routine is in, kept in its promise for the scheduler to test each frame.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;             // Seconds: scaled engine time to resume at
    int frame = 0;                // frame in which the wait began
    std::function<bool()> ready;  // Until: polled once per frame
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame to the engine.
    Handle Release() { return std::exchange(handle_, {}); }
    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
// Engine clock and frame counter as the awaiters see them (defined with the engine).
double RoutineClock();
int RoutineFrame();
}  // namespace detail

// Resumes after `seconds` of scaled time (at once for 0 or less).
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {WaitKind::Seconds, detail::RoutineClock() + seconds, detail::RoutineFrame(), {}};
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {WaitKind::NextFrame, 0, detail::RoutineFrame(), {}};
    }
    void await_resume() const noexcept {}
};

// Resumes after rendering, at the end of the current frame.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {WaitKind::EndOfFrame, 0, detail::RoutineFrame(), {}};
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine step where `ready` returns true (polled once per frame), e.g. an
// asynchronous HTTP request or scene load finishing.
//
// The predicate moves into the routine's own state on suspension: g++ 12 may destroy a temporary
// awaiter written inside `co_await` twice, which is harmless only once the awaiter owns nothing.
struct WaitUntil {
    std::function<bool()> ready;
    bool await_ready() const { return ready(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = {WaitKind::Until, 0, detail::RoutineFrame(), std::move(ready)};
        ready = nullptr;
    }
    void await_resume() const noexcept {}
};

}  // namespace canopy
