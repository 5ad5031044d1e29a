// A behaviour that writes down every trigger hook it hears, for the physics tests.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"

#include <functional>
#include <string>
#include <vector>

namespace mr::test {

using HookCalls = std::vector<std::string>;

// Records "<object>.<hook>(<other object>)"; `onHook` may act inside the callback.
class TriggerLog final : public Behaviour {
public:
    HookCalls* out = nullptr;
    std::function<void(const std::string& hook, GameObject& other)> onHook;

    void OnTriggerEnter(Collider& o) override { record("Enter", o.gameObject()); }
    void OnTriggerStay(Collider& o) override { record("Stay", o.gameObject()); }
    void OnTriggerExit(Collider& o) override { record("Exit", o.gameObject()); }
    void OnTriggerStay2D(Collider2D& o) override { record("Stay2D", o.gameObject()); }

private:
    void record(const std::string& hook, GameObject& other) {
        out->push_back(gameObject().name() + "." + hook + "(" + other.name() + ")");
        if (onHook) onHook(hook, other);
    }
};

}  // namespace mr::test
