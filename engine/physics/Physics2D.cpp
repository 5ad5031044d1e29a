#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Slot2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace mr {

namespace physics_detail {

namespace {

// Box2D keeps shapes at least this thick.
constexpr float kMinHalfExtent = 0.01f;
constexpr int kStepsToSettle = 2;

const Collider2DSlot& slotOf(b2Fixture* f) {
    return *reinterpret_cast<const Collider2DSlot*>(f->GetUserData().pointer);
}

}  // namespace

// Outside the anonymous namespace: World2D, declared in a header, holds one.
struct ContactFilter2D final : b2ContactFilter {
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2DSlot& a = slotOf(fa);
        const Collider2DSlot& b = slotOf(fb);
        if (!a.trigger && !b.trigger) return false;
        if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
        return &a.collider->gameObject() != &b.collider->gameObject();
    }
};

namespace {

const Rigidbody2D* findBody(const GameObject& o) {
    // Nothing derives from Rigidbody2D: its exact type is enough, and a failing dynamic_cast on
    // every component of every ancestor cost far more.
    static_assert(std::is_final_v<Rigidbody2D>);
    for (const GameObject* g = &o; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            if (typeid(*c) != typeid(Rigidbody2D)) continue;
            const auto* rb = static_cast<const Rigidbody2D*>(c.get());
            if (rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

// The count is taken before the first hook, so components that a hook appends are not called in
// this round; testing size() as well keeps the index in range if a hook shrinks the list.
void notifyObject(const GameObject& o, Collider2D& other) {
    const auto& comps = o.components();
    const std::size_t n = comps.size();
    for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.isActiveAndEnabled()) guardHook(c, "OnTriggerStay2D", [&] { c.OnTriggerStay2D(other); });
    }
}

// When the rigidbody sits on the collider's own object, that object is notified once, not twice.
void notify(const Collider2DSlot& self, Collider2D& other) {
    const GameObject& own = self.collider->gameObject();
    notifyObject(own, other);
    if (self.rigidbody && &self.rigidbody->gameObject() != &own) notifyObject(self.rigidbody->gameObject(), other);
}

}  // namespace

struct World2D {
    b2World world{b2Vec2(0.0f, 0.0f)};
    ContactFilter2D filter;
    std::vector<Collider2D*> colliders;
    std::uint64_t nextOrder = 1;
    struct Pair {
        std::uint64_t lo, hi;
        Collider2D* a;
        Collider2D* b;
    };
    std::vector<Pair> pairs;
    std::vector<Collider2D*> leaving;
    // The engine's structure and live-change counts at the last placing pass.
    std::uint64_t seenStructure = ~std::uint64_t{0};
    std::uint64_t seenLive = ~std::uint64_t{0};
    // Steps Box2D still has to take before its contacts stand still. A body or fixture that
    // comes, goes, moves or is filtered anew owes two: pairs that Box2D finds at the end of a
    // step (after a fixture was filtered anew) are first tested in the next one. After that a
    // step finds the very contacts the last one found, since nothing but place() moves a body,
    // and Box2D's step of bodies at rest costs thousands of instructions.
    int stepsOwed = kStepsToSettle;

    World2D() {
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false);
    }
};

}  // namespace physics_detail

using physics_detail::Collider2DSlot;
using physics_detail::World2D;

Physics2D::Physics2D(Engine&) : state_(std::make_unique<World2D>()) { hearOnlyOfHeld(); }

Physics2D::~Physics2D() {
    while (!state_->colliders.empty()) removeCollider(*state_->colliders.back());
}

std::size_t Physics2D::colliderCount() const { return state_->colliders.size(); }
std::size_t Physics2D::contactCount() const { return state_->pairs.size(); }

void Physics2D::addCollider(Collider2D& c) {
    if (c.world_) return;
    World2D& w = *state_;
    auto slot = std::make_unique<Collider2DSlot>();
    slot->collider = &c;
    slot->trigger = c.isTrigger;
    slot->rigidbody = physics_detail::findBody(c.gameObject());
    b2BodyDef def;
    // Every body is dynamic so that Box2D pairs any two of them; with sensors only and no
    // gravity nothing ever moves them but place().
    def.type = b2_dynamicBody;
    def.gravityScale = 0.0f;
    def.fixedRotation = true;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(slot.get());
    slot->body = w.world.CreateBody(&def);
    w.stepsOwed = physics_detail::kStepsToSettle;
    if (c.order_ == 0) c.order_ = w.nextOrder++;
    c.slot_ = std::move(slot);
    c.world_ = this;
    noteHeld(c);
    w.colliders.push_back(&c);
    place(*c.slot_);
}

void Physics2D::removeCollider(Collider2D& c) {
    if (c.world_ != this || !c.slot_) return;
    World2D& w = *state_;
    w.world.DestroyBody(c.slot_->body);
    w.stepsOwed = physics_detail::kStepsToSettle;
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), &c), w.colliders.end());
    c.slot_.reset();
    c.world_ = nullptr;
}

void Physics2D::componentDestroyed(Component& component) {
    // As in the 3D world: a scan of a small world costs less than a dynamic_cast.
    constexpr std::size_t kScanLimit = 64;
    const auto& colliders = state_->colliders;
    if (colliders.size() <= kScanLimit) {
        for (Collider2D* c : colliders) {
            if (static_cast<Component*>(c) == &component) {
                removeCollider(*c);
                return;
            }
        }
        return;
    }
    if (auto* c = dynamic_cast<Collider2D*>(&component); c && c->world_ == this) removeCollider(*c);
}

void Physics2D::place(Collider2DSlot& slot, bool bodyKnown) {
    const Collider2D& c = *slot.collider;
    PlanarBox box = c.planarBox();
    box.half = glm::max(box.half, glm::vec2(physics_detail::kMinHalfExtent));
    const bool trigger = c.isTrigger;
    // Finding the body walks every component of the object and its ancestors.
    const Rigidbody2D* rb = bodyKnown ? slot.rigidbody : physics_detail::findBody(c.gameObject());
    const bool fresh = !slot.fixture;
    if (fresh || box.half != slot.box.half) {
        if (slot.fixture) slot.body->DestroyFixture(slot.fixture);
        b2PolygonShape shape;
        shape.SetAsBox(box.half.x, box.half.y);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = true;
        fd.density = 0.0f;
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&slot);
        slot.trigger = trigger;
        slot.rigidbody = rb;
        slot.fixture = slot.body->CreateFixture(&fd);
        state_->stepsOwed = physics_detail::kStepsToSettle;
    } else if (trigger != slot.trigger || rb != slot.rigidbody) {
        slot.trigger = trigger;
        slot.rigidbody = rb;
        slot.fixture->Refilter();
        state_->stepsOwed = physics_detail::kStepsToSettle;
    }
    if (fresh || box.centre != slot.box.centre || box.angle != slot.box.angle) {
        slot.body->SetTransform(b2Vec2(box.centre.x, box.centre.y), box.angle);
        state_->stepsOwed = physics_detail::kStepsToSettle;
    }
    slot.box = box;
}

void Physics2D::fixedStep(float dt) {
    World2D& w = *state_;
    w.leaving.clear();
    for (Collider2D* c : w.colliders) {
        if (!c->isActiveAndEnabled()) w.leaving.push_back(c);
    }
    for (Collider2D* c : w.leaving) removeCollider(*c);
    w.pairs.clear();
    // An empty world has nothing to report; Box2D would still read its timers on every step.
    if (w.colliders.empty()) return;
    // Which body a collider belongs to changes only with the engine's structure (components and
    // objects coming, going or moving) or what is enabled and active.
    const Engine& engine = w.colliders.front()->engine();
    const bool bodiesKnown = engine.structureCount() == w.seenStructure && engine.liveChangeCount() == w.seenLive;
    w.seenStructure = engine.structureCount();
    w.seenLive = engine.liveChangeCount();
    for (Collider2D* c : w.colliders) place(*c->slot_, bodiesKnown);

    if (w.stepsOwed > 0) {
        w.world.Step(dt, 1, 1);
        --w.stepsOwed;
    }

    for (b2Contact* contact = w.world.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        Collider2D* x = physics_detail::slotOf(contact->GetFixtureA()).collider;
        Collider2D* y = physics_detail::slotOf(contact->GetFixtureB()).collider;
        if (y->physicsOrder() < x->physicsOrder()) std::swap(x, y);
        w.pairs.push_back({x->physicsOrder(), y->physicsOrder(), x, y});
    }
    std::sort(w.pairs.begin(), w.pairs.end(),
              [](const World2D::Pair& p, const World2D::Pair& q) { return p.lo != q.lo ? p.lo < q.lo : p.hi < q.hi; });

    // Hooks may disable or destroy colliders: each delivery checks that both still take part.
    auto live = [](const Collider2D* c) { return c->inPhysicsWorld() && c->isActiveAndEnabled(); };
    for (std::size_t i = 0; i < w.pairs.size(); ++i) {
        const World2D::Pair p = w.pairs[i];
        if (!live(p.a) || !live(p.b)) continue;
        physics_detail::notify(*p.a->slot_, *p.b);
        if (!live(p.a) || !live(p.b)) continue;
        physics_detail::notify(*p.b->slot_, *p.a);
    }
}

}  // namespace mr
