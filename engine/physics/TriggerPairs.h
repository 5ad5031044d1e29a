#pragma once
// The trigger overlaps of one step compared with those of the step before: which pairs ended,
// began and go on, in a stable order. Reuses its storage, so steady steps allocate nothing.
#include <cstdint>
#include <vector>

namespace mr {

class Collider;

class TriggerPairs {
public:
    enum class Kind : std::uint8_t { Enter, Stay, Exit };

    struct Pair {
        std::uint64_t lo = 0, hi = 0;  // physicsOrder of the two colliders, lo < hi
        Collider* a = nullptr;         // the one ranked lo
        Collider* b = nullptr;
        bool entered = false;          // its OnTriggerEnter has been delivered
    };
    struct Event {
        Kind kind = Kind::Stay;
        Pair pair;
    };

    // One step: begin, add every overlap found (in any order, repeats allowed), finish.
    void beginStep() { next_.clear(); }
    void addOverlap(Collider& x, Collider& y);
    // Makes the new overlaps current and returns the events: exits of ended pairs (those that
    // had been entered), then for each current pair an enter if new, then a stay.
    const std::vector<Event>& finishStep();

    // Delivery bookkeeping: marks a current pair entered; false if it is no longer current or
    // was entered already. `isEntered` is false for pairs no longer current.
    bool markEntered(const Pair& p);
    bool isEntered(const Pair& p) const;

    // Removes every current pair of `c`, appending those that had been entered to `out`.
    void removeAll(const Collider& c, std::vector<Pair>& out);

    const std::vector<Pair>& current() const { return current_; }
    const std::vector<Event>& events() const { return events_; }

private:
    Pair* find(const Pair& p);
    const Pair* find(const Pair& p) const;

    std::vector<Pair> current_;
    std::vector<Pair> next_;
    std::vector<Event> events_;
};

}  // namespace mr
