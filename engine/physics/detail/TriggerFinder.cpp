/*
 * Turns placed collider probes into the list of overlapping trigger pairs. A search first remakes
 * the sorted lists of static colliders if they are stale, then takes each mover through the
 * candidates along one axis, and each candidate through bounds, pair rules and finally shapes. The
 * lists are sorted along axis_ and searched along the same axis, so the two may only change
 * together. Results and scratch arrays are members reused from one search to the next.
 */
#include "engine/physics/detail/TriggerFinder.h"

#include "engine/physics/Collider.h"
#include "engine/physics/detail/Slots.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mr::physics_detail {
namespace {

// What Bullet's dynamic tree adds around every proxy's bounds: pairs it would have looked at
// are looked at here too (the shapes decide either way).
constexpr btScalar kBoundsMargin = 0.05f;

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// Bounds that merely touch count as meeting; the shapes settle it later.
bool boundsMeet(const btVector3& alo, const btVector3& ahi, const btVector3& blo, const btVector3& bhi) {
    return alo.x() <= bhi.x() && blo.x() <= ahi.x() && alo.y() <= bhi.y() && blo.y() <= ahi.y() && alo.z() <= bhi.z() && blo.z() <= ahi.z();
}

// Bullet's btSphereBoxCollisionAlgorithm::getSphereDistance, down to whether the point it would
// add lies inside: the sphere's centre in the box's frame, its distance from the box less the
// box's margin, and a centre inside the box always touching.
bool sphereTouchesBox(const btCollisionObject& sphereObject, const btCollisionObject& boxObject) {
    const auto& sphere = static_cast<const btSphereShape&>(*sphereObject.getCollisionShape());
    const auto& box = static_cast<const btBoxShape&>(*boxObject.getCollisionShape());
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    const btVector3 rel = boxObject.getWorldTransform().invXform(sphereObject.getWorldTransform().getOrigin());
    btVector3 closest = rel;
    // The nearest point of the box is the centre clamped to each half extent: with half 2 and a
    // centre at x = 5 it lies at x = 2, 3 away, so a sphere touches only if its radius plus the
    // box's margin exceeds 3.
    closest.setX(btMax(-half.getX(), btMin(half.getX(), closest.getX())));
    closest.setY(btMax(-half.getY(), btMin(half.getY(), closest.getY())));
    closest.setZ(btMax(-half.getZ(), btMin(half.getZ(), closest.getZ())));
    const btScalar dist2 = (rel - closest).length2();
    // A centre inside the box is left unchanged by the clamp, so its distance is zero.
    if (dist2 <= SIMD_EPSILON) return true;
    return btSqrt(dist2) - (sphere.getRadius() + box.getMargin()) < btScalar(0);
}

int shapeType(const ColliderSlot& s) { return s.probe.getCollisionShape()->getShapeType(); }

}  // namespace

bool probeBounds(const ColliderSlot& slot, btVector3& lo, btVector3& hi) {
    slot.probe.getCollisionShape()->getAabb(slot.probe.getWorldTransform(), lo, hi);
    const btVector3 margin(kBoundsMargin, kBoundsMargin, kBoundsMargin);
    lo -= margin;
    hi += margin;
    return finite(lo) && finite(hi);
}

bool TriggerFinder::mayTrigger(const ColliderSlot& a, const ColliderSlot& b) {
    if (!a.trigger && !b.trigger) return false;
    const void* moverA = a.mover();
    const void* moverB = b.mover();
    if (!moverA && !moverB) return false;  // static geometry never triggers static geometry
    if (moverA == moverB) return false;    // parts of one body
    // Compared by address: two colliders on the same object never trigger each other.
    return &a.collider->gameObject() != &b.collider->gameObject();
}

bool TriggerFinder::touches(const ColliderSlot& a, const ColliderSlot& b) {
    const int ta = shapeType(a);
    const int tb = shapeType(b);
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return sphereTouchesBox(a.probe, b.probe);
    if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) return sphereTouchesBox(b.probe, a.probe);
    // Bullet's algorithms take a pair in the order its pair cache keeps it: the probe that
    // joined first is the first object.
    return a.probeId < b.probeId ? bulletTouches(a, b) : bulletTouches(b, a);
}

bool TriggerFinder::bulletTouches(const ColliderSlot& x, const ColliderSlot& y) {
    const btCollisionObject& ox = x.probe;
    const btCollisionObject& oy = y.probe;
    if (!fallback_.needsCollision(&ox, &oy)) return false;
    btCollisionObjectWrapper wx(nullptr, ox.getCollisionShape(), &ox, ox.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wy(nullptr, oy.getCollisionShape(), &oy, oy.getWorldTransform(), -1, -1);
    // No manifold is passed in, so the algorithm works on one of its own and no contacts carry
    // over from an earlier search.
    btCollisionAlgorithm* algorithm = fallback_.findAlgorithm(&wx, &wy, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!algorithm) return false;
    btManifoldResult result(&wx, &wy);
    algorithm->processCollision(&wx, &wy, dispatchInfo_, &result);
    // The call below appends, so the previous pair's manifolds have to go first.
    manifolds_.resize(0);
    algorithm->getAllContactManifolds(manifolds_);
    bool touching = false;
    for (int i = 0; i < manifolds_.size() && !touching; ++i) {
        const btPersistentManifold& m = *manifolds_[i];
        // Bullet also keeps contacts of shapes that are close but apart, with a distance of zero
        // or more; those are not overlaps.
        for (int k = 0; k < m.getNumContacts() && !touching; ++k) touching = m.getContactPoint(k).getDistance() < 0.0f;
    }
    // The algorithm lives in the dispatcher's memory, so it is destroyed by hand and the memory
    // handed back. The contacts must be read before this, as its manifold goes with it.
    algorithm->~btCollisionAlgorithm();
    fallback_.freeCollisionAlgorithm(algorithm);
    return touching;
}

void TriggerFinder::Sorted::sort(int axis) {
    wide.clear();
    // With two items the upper median is the longer one, and nothing exceeds four times that.
    if (items.size() > 2) {
        lengths.clear();
        for (const Placed& p : items) lengths.push_back(p.hi[axis] - p.lo[axis]);
        std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2), lengths.end());
        // Lengths 1, 1, 2 and 50 have the upper median 2, so the limit is 8 and only the 50 is set
        // apart.
        const btScalar limit = 4.0f * lengths[lengths.size() / 2];
        auto isWide = [axis, limit](const Placed& p) { return p.hi[axis] - p.lo[axis] > limit; };
        std::copy_if(items.begin(), items.end(), std::back_inserter(wide), isWide);
        items.erase(std::remove_if(items.begin(), items.end(), isWide), items.end());
    }
    std::sort(items.begin(), items.end(), [axis](const Placed& x, const Placed& y) { return x.lo[axis] < y.lo[axis]; });
    reach.clear();
    // The running maximum never falls, which is what allows a binary search on it. Extents 0 to
    // 10, 2 to 3 and 5 to 6 give 10, 10, 10, so a mover starting at 4 still begins at the first
    // item.
    btScalar highest = -BT_LARGE_FLOAT;
    for (const Placed& p : items) {
        highest = std::max(highest, p.hi[axis]);
        reach.push_back(highest);
    }
}

void TriggerFinder::rebuild(const std::vector<ColliderSlot*>& statics) {
    triggers_.items.clear();
    solids_.items.clear();
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    // Starts inside out, so that the first centre sets both corners.
    btVector3 high = -low;
    for (ColliderSlot* s : statics) {
        Placed p{s, {}, {}};
        // Leaving these out also keeps NaN away from the sort, whose ordering it would break.
        if (!probeBounds(*s, p.lo, p.hi)) continue;
        (s->trigger ? triggers_ : solids_).items.push_back(p);
        const btVector3 centre = (p.lo + p.hi) * btScalar(0.5f);
        low.setMin(centre);
        high.setMax(centre);
    }
    const btVector3 spread = high - low;
    // Without any items the corners are still inside out and their spread means nothing.
    axis_ = triggers_.items.empty() && solids_.items.empty() ? 2 : spread.maxAxis();
    triggers_.sort(axis_);
    solids_.sort(axis_);
    stale_ = false;
}

void TriggerFinder::test(const Placed& mover, const Placed& other) {
    // Cheapest check first; the shapes are only looked at for pairs that pass both.
    if (!boundsMeet(mover.lo, mover.hi, other.lo, other.hi) || !mayTrigger(*mover.slot, *other.slot)) return;
    if (touches(*mover.slot, *other.slot)) touching_.push_back({mover.slot, other.slot});
}

void TriggerFinder::against(const Sorted& list, const Placed& mover) {
    const btScalar lo = mover.lo[axis_];
    const btScalar hi = mover.hi[axis_];
    // The first that may reach the mover, then on while they begin before its end.
    auto i = static_cast<std::size_t>(std::lower_bound(list.reach.begin(), list.reach.end(), lo) - list.reach.begin());
    // Items are in order of their low ends, so the first one beginning past the mover ends the
    // search. Some on the way may end before the mover, which the bounds check in test sorts out.
    for (; i < list.items.size() && list.items[i].lo[axis_] <= hi; ++i) test(mover, list.items[i]);
    for (const Placed& s : list.wide) test(mover, s);
}

const std::vector<TriggerFinder::Touch>& TriggerFinder::find(const std::vector<ColliderSlot*>& statics,
                                                             const std::vector<ColliderSlot*>& movers) {
    if (stale_) rebuild(statics);
    // The returned reference is to this member, so the next search overwrites the result.
    touching_.clear();
    movers_.clear();
    for (ColliderSlot* s : movers) {
        Placed p{s, {}, {}};
        if (probeBounds(*s, p.lo, p.hi)) movers_.push_back(p);
    }
    for (std::size_t i = 0; i < movers_.size(); ++i) {
        const Placed& m = movers_[i];
        against(triggers_, m);
        // A mover that is no trigger can skip the solids, since a pair needs at least one trigger.
        if (m.slot->trigger) against(solids_, m);
        // Starting at i + 1 meets each pair of movers once and none with itself.
        for (std::size_t j = i + 1; j < movers_.size(); ++j) test(m, movers_[j]);
    }
    return touching_;
}

}  // namespace mr::physics_detail
