/*
 * Funnels each Spy hook through one function into a log the test owns, which can then be filtered
 * and compared.
 */
#include "tests/support/Spy.h"

#include "engine/reflect/TypeRegistry.h"

namespace mr::test {

void Spy::describe(TypeBuilder<Spy>& t) { t.handler("Ping", &Spy::Ping); }

void Spy::record(const std::string& hook) {
    if (calls) calls->push_back(gameObject().name() + "." + hook);
    // Runs after the push, so hooks this callback triggers are logged behind the current one.
    if (onHook) onHook(*this, hook);
}

std::unique_ptr<Engine> makeQuietEngine() {
    auto engine = std::make_unique<Engine>(EngineOptions{false});
    engine->types().add<Spy>("Spy");
    return engine;
}

Spy& addSpy(GameObject& object, CallLog& calls) {
    auto spy = std::make_unique<Spy>();
    // Only the address is kept, so the log must outlive the component's last hook.
    spy->calls = &calls;
    return *static_cast<Spy*>(object.addComponent(std::move(spy)));
}

CallLog withoutFrameHooks(const CallLog& calls) {
    CallLog out;
    for (const auto& c : calls) {
        // The leading dot makes "Box.FixedUpdate" miss the ".Update" test, hence its own.
        if (c.ends_with(".Update") || c.ends_with(".FixedUpdate") || c.ends_with(".LateUpdate")) continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace mr::test
