/*
 * Connects a component to its object's engine, which does the actual work for type lookup, delayed
 * calls and routines. Those calls go through owner_ unchecked, so they need a component already
 * attached to an object. lifeToken(), setEnabled() and isActiveAndEnabled() also cope with having
 * no owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr {

Component::Component() = default;

const LifeToken& Component::lifeToken() const {
    if (!owner_) return life_.get(nullptr);
    // A component's references end with its object's, whether or not it had a token then.
    static const LifeToken ended;
    if (owner_->life_.ended()) return ended;
    // Marks the object as having a component whose token was asked for; set before the token is
    // handed out.
    owner_->componentTokens_ = true;
    return life_.get(&owner_->engine().objectPool());
}

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
Log& Component::log() const { return owner_->engine().log(); }

const TypeInfo* Component::typeInfo() const {
    if (type_) return type_;
    // Kept once found; a type registered only after the component was added is found later.
    const TypeInfo* found = owner_->engine().types().of(*this);
    if (found) type_ = found;
    return found;
}

// Falls back to "Component" for an unregistered type, so callers such as log messages need no null
// check.
std::string_view Component::typeName() const {
    const TypeInfo* t = typeInfo();
    return t ? std::string_view(t->name) : std::string_view("Component");
}

// Setting the same value again returns early, so the engine hears only of real changes. The flag
// is already new when it does.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->engine().componentEnabledChanged(*this);
}

// Turns false as soon as destruction is requested, even while the component still exists.
bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyRequested_; }

void Component::Invoke(std::string_view method, float delaySeconds) {
    engine().delayedCalls().schedule(*this, method, delaySeconds);
}

void Component::CancelInvoke() { engine().delayedCalls().cancel(*this); }
void Component::CancelInvoke(std::string_view method) { engine().delayedCalls().cancel(*this, method); }
bool Component::IsInvoking(std::string_view method) const { return engine().delayedCalls().pending(*this, method); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // enabled_ is not tested: a disabled component on an active object may start a routine. A
    // refusal returns an empty handle.
    if (!owner_->activeInHierarchy() || destroyRequested_) {
        log().warning("Coroutine couldn't be started because the game object '" + owner_->name() + "' is inactive");
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

// AudioModule::track() calls this for each source it lists.
void EngineModule::noteHeld(Component& component) { component.heldByModule_ = true; }

void Component::StopCoroutine(const RoutineHandle& handle) { engine().routines().stop(handle); }
void Component::StopAllCoroutines() { engine().routines().stopOwnedBy(*this); }

}  // namespace mr
