#pragma once
// Runs the timed routines of all components; the frame loop ticks it once per frame.
#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"

#include <vector>

namespace mr {

class Component;
class GameObject;
class Log;

class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait, then keeps it until it ends or is stopped.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopOwnedBy(const Component& owner);
    void stopOwnedBy(const GameObject& owner);
    void stopAll();
    bool running(RoutineHandle handle) const;
    std::size_t count() const;

    void tick();

private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle handle;
        Component* owner;
        WeakRef<Component> ownerRef;
        bool dead;
    };
    void resume(Entry& e);
    void markDead(Entry& e);
    void sweep();

    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int ticking_ = 0;
    bool anyDead_ = false;  // an entry was marked dead since the last sweep
};

}  // namespace mr
