#pragma once
// A component that records every lifecycle call as "<object>.<hook>", so one assertion checks a
// whole order; and helpers to make a quiet engine for tests.
#include "engine/core/Engine.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <functional>
#include <string>
#include <vector>

namespace mr::test {

using CallLog = std::vector<std::string>;

class Spy : public Behaviour {
public:
    static void describe(TypeBuilder<Spy>& t);

    CallLog* calls = nullptr;
    // Optional extra behaviour inside a hook, keyed by hook name ("Awake", "Update", ...).
    std::function<void(Spy&, const std::string& hook)> onHook;
    int pings = 0;

    void Ping() { ++pings; record("Ping"); }
    void Awake() override { record("Awake"); }
    void OnEnable() override { record("OnEnable"); }
    void Start() override { record("Start"); }
    void Update() override { record("Update"); }
    void FixedUpdate() override { record("FixedUpdate"); }
    void LateUpdate() override { record("LateUpdate"); }
    void OnDisable() override { record("OnDisable"); }
    void OnDestroy() override { record("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { record(focus ? "Focus" : "Unfocus"); }

private:
    void record(const std::string& hook);
};

// An engine with the console log off and the Spy type registered.
std::unique_ptr<Engine> makeQuietEngine();

// Adds a Spy that records into `calls`.
Spy& addSpy(GameObject& object, CallLog& calls);

// The entries of `calls` that are not per-frame (Update, FixedUpdate, LateUpdate).
CallLog withoutFrameHooks(const CallLog& calls);

}  // namespace mr::test
