#pragma once
// Which colliders overlap for trigger events, without a collision world of their own: each moving
// collider (on a body, or a controller) is tested against the static colliders near it and
// against the other moving ones. A level's static colliders lie along its track, so they are
// kept sorted along the axis their centres spread over most, and a mover looks only at those
// whose extent along it meets its own bounds.
//
// Whether two shapes overlap is decided as Bullet's narrowphase decides it: a sphere against a
// box by the sums of Bullet's sphere-box algorithm, any other pair by Bullet's own algorithm for
// it, with a point deeper than zero meaning an overlap.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace mr::physics_detail {

struct ColliderSlot;

class TriggerFinder {
public:
    struct Touch {
        ColliderSlot* a;
        ColliderSlot* b;
    };

    // `fallback` runs Bullet's algorithms for the shape pairs without an exact test here.
    explicit TriggerFinder(btCollisionDispatcher& fallback) : fallback_(fallback) {}

    // A static collider joined, left, moved or changed shape or kind: the lists are made again
    // before the next search.
    void staticsChanged() { stale_ = true; }
    bool staticsStale() const { return stale_; }

    // Every overlapping pair under the trigger rules (see PhysicsWorld.h), in no set order.
    // `statics` are read when the lists are stale; the movers' probes must be placed.
    const std::vector<Touch>& find(const std::vector<ColliderSlot*>& statics, const std::vector<ColliderSlot*>& movers);

    // The rules a pair must meet before its shapes are looked at.
    static bool mayTrigger(const ColliderSlot& a, const ColliderSlot& b);
    // Whether the shapes of two placed probes overlap.
    bool touches(const ColliderSlot& a, const ColliderSlot& b);

private:
    struct Placed {
        ColliderSlot* slot;
        btVector3 lo, hi;  // bounds
    };
    // Static colliders by the low end of their bounds along the axis; reach[i] is the highest
    // high end among the first i + 1, so a search can start at the first that may reach a mover.
    // Those far longer than most (a volume under the whole track) are kept apart and always
    // looked at, so that they do not stretch every search back to their own start.
    struct Sorted {
        std::vector<Placed> items;
        std::vector<btScalar> reach;
        std::vector<Placed> wide;
        std::vector<btScalar> lengths;  // scratch
        void sort(int axis);
    };

    void rebuild(const std::vector<ColliderSlot*>& statics);
    void against(const Sorted& list, const Placed& mover);
    void test(const Placed& mover, const Placed& other);
    bool bulletTouches(const ColliderSlot& x, const ColliderSlot& y);

    btCollisionDispatcher& fallback_;
    btDispatcherInfo dispatchInfo_;
    btManifoldArray manifolds_;  // scratch
    bool stale_ = true;
    int axis_ = 2;
    Sorted triggers_;             // static trigger colliders: every mover looks at them
    Sorted solids_;               // static solid colliders: only trigger movers look at them
    std::vector<Placed> movers_;  // scratch
    std::vector<Touch> touching_;
};

// The bounds Bullet gives a placed probe, grown as its broadphase grows them, or false if they
// are not finite numbers (such a collider overlaps nothing).
bool probeBounds(const ColliderSlot& slot, btVector3& lo, btVector3& hi);

}  // namespace mr::physics_detail
