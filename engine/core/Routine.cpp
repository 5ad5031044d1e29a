/*
 * Records what a routine is waiting for and decides when that wait is over. Each co_await goes
 * through an await_transform overload, which stores the kind of wait, the current frame and any
 * deadline, condition or operation in the promise, then suspends. The scheduler later polls
 * ready() and resumes the coroutine. The promise's time pointer must be set before the first
 * resume, because every overload reads it.
 */
#include "engine/core/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Time.h"

namespace mr {

void Routine::promise_type::unhandled_exception() {
    // Rethrowing is how the current exception gets a type to catch. Its text is kept for the
    // scheduler to log once the coroutine is done.
    try {
        throw;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown exception";
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    frame = time->frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::ScaledTime;
    frame = time->frameCount();
    until = time->time() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealTime;
    frame = time->frameCount();
    until = time->realtimeSinceStartup() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Condition;
    frame = time->frameCount();
    condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    wait = WaitKind::Operation;
    frame = time->frameCount();
    operation = std::move(op);
    return {};
}

bool Routine::promise_type::ready() const {
    // Nothing resumes in the frame that suspended it.
    if (time->frameCount() <= frame) return false;
    switch (wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    // A 0.5 second wait begun at time 2.0 sets until to 2.5. The tiny margin ends the wait even if
    // rounding leaves the clock just short of that.
    case WaitKind::ScaledTime: return time->time() + 1e-9 >= until;
    case WaitKind::RealTime: return time->realtimeSinceStartup() + 1e-9 >= until;
    case WaitKind::Operation: return !operation || operation->isDone();
    case WaitKind::Condition: return !condition || condition();
    }
    return true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

}  // namespace mr
