/*
 * Runs a component's handler by name once its delay has passed. Scheduling looks the handler up
 * once and queues it; tick moves due entries from calls_ to due_ and runs them there, so handlers
 * may schedule or cancel during the loop. Cancelling sets a flag that tick heeds.
 */
#include "engine/core/DelayedCalls.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace mr {

bool DelayedCalls::schedule(Component& target, std::string_view method, float delaySeconds) {
    const TypeInfo* type = target.typeInfo();
    const HandlerInfo* handler = type ? type->handler(method) : nullptr;
    if (!handler || handler->arg != ArgKind::None) {
        log_.error("Invoke: " + std::string(type ? type->name : "unregistered component") + " on " +
                   target.gameObject().name() + " has no handler '" + std::string(method) + "' without arguments");
        return false;
    }
    target.hadDelayedCalls_ = true;
    // A negative delay counts as 0. A call scheduled from inside a handler joins calls_, not the
    // running due_, so even with delay 0 it waits for the next tick.
    calls_.push_back(Call{WeakRef<Component>(&target), &target, handler,
                          time_.time() + std::max(0.0f, delaySeconds), seq_++, false});
    return true;
}

void DelayedCalls::cancel(const Component& target) {
    // Also the calls being run this tick, so a handler can cancel a call that is due with it.
    for (auto* list : {&calls_, &due_}) {
        for (auto& c : *list) {
            if (c.raw == &target) c.cancelled = true;
        }
    }
}

void DelayedCalls::cancel(const Component& target, std::string_view method) {
    for (auto* list : {&calls_, &due_}) {
        for (auto& c : *list) {
            if (c.raw == &target && c.handler->name == method) c.cancelled = true;
        }
    }
}

bool DelayedCalls::pending(const Component& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        // The weak reference rules out calls of a dead component whose address a new one has
        // taken.
        return !c.cancelled && c.raw == &target && c.handler->name == method && c.target;
    });
}

void DelayedCalls::tick() {
    if (calls_.empty()) return;
    const double now = time_.time() + 1e-9;
    due_.clear();
    // Cancelled calls join the due side whatever their time, which is how they leave the queue.
    auto keep = std::partition(calls_.begin(), calls_.end(), [now](const Call& c) { return !c.cancelled && c.due > now; });
    std::move(keep, calls_.end(), std::back_inserter(due_));
    calls_.erase(keep, calls_.end());
    // The partition does not keep order, so equal due times fall back to seq.
    std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& c : due_) {
        if (c.cancelled) continue;
        if (Component* target = c.target.get()) {
            guardHook(*target, "Invoke(\"" + c.handler->name + "\")", [&] { c.handler->call(*target, HandlerArg{}); });
        }
    }
    due_.clear();
}

}  // namespace mr
