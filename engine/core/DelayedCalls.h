#pragma once
// Calls of a component's registered handler by name after a delay in scaled time.
#include "engine/core/WeakRef.h"

#include <string>
#include <string_view>
#include <vector>

namespace mr {

class Component;
class Log;
class Time;
struct HandlerInfo;

class DelayedCalls {
public:
    DelayedCalls(const Time& time, Log& log) : time_(time), log_(log) {}

    // False (with an error line) if the component's type has no such handler without arguments.
    bool schedule(Component& target, std::string_view method, float delaySeconds);
    void cancel(const Component& target);
    void cancel(const Component& target, std::string_view method);
    bool pending(const Component& target, std::string_view method) const;
    std::size_t count() const { return calls_.size(); }

    // Runs the calls that are due, in order of due time (then of scheduling).
    void tick();

private:
    struct Call {
        WeakRef<Component> target;
        const Component* raw;
        const HandlerInfo* handler;
        double due;
        std::uint64_t seq;
        bool cancelled;
    };
    const Time& time_;
    Log& log_;
    std::vector<Call> calls_;
    std::vector<Call> due_;
    std::uint64_t seq_ = 0;
};

}  // namespace mr
