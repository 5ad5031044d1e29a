/*
 * Defines the coroutine type for timed routines, the values they can wait on and the promise that
 * remembers the current wait. Calling a routine function only creates a suspended coroutine, owned
 * by the returned Routine. The scheduler takes the handle with release(), sets the promise's clock
 * and resumes it; from then on each co_await updates the promise, and ready() says when to go on.
 */
#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine blink() {
//       co_await WaitForSecondsRealtime{0.1f};
//       panel->SetActive(true);
//   }
//   StartCoroutine(blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace mr {

class AsyncOperation;
class Time;

struct NextFrame {};
struct WaitForSeconds {  // scaled time: stands still while the time scale is 0
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

// Zero stands for no routine; the scheduler numbers routines from 1.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Operation, Condition };

    struct promise_type {
        // Null until RoutineScheduler::start fills it in, which must happen before the body runs.
        const Time* time = nullptr;
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        // Frame in which the current wait began; ready() refuses to resume until the frame count
        // has passed it.
        std::int64_t frame = 0;
        std::shared_ptr<AsyncOperation> operation;
        std::function<bool()> condition;
        std::string error;  // what an escaped exception said

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // Suspending at once keeps the body from reaching a co_await before the clock is set.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the coroutine frame alive, so the scheduler can still
        // call done() and read error. The frame must then be destroyed explicitly.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);

        bool ready() const;  // may be resumed now
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // The caller takes over the duty to destroy the coroutine; this object is left empty and its
    // destructor does nothing.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_{};
};

}  // namespace mr
