#pragma once
// The second of the engine's two tiers of errors: a component hook or a handler that throws
// during a frame is stopped at the hook. The failure is logged with the object's path, the
// component's type and the hook, and the rest of the frame runs as if the hook had returned.
// Assertion failures (the first tier, Assert.h) pass through untouched.
#include "engine/core/Assert.h"

#include <exception>
#include <string_view>

namespace mr {

class Component;

// Logs that `hook` of `component` threw, with `what` the exception said.
void reportHookFailure(const Component& component, std::string_view hook, std::string_view what);

// Runs `fn`, a hook or handler of `component`; false if it threw.
template <class Fn>
bool guardHook(const Component& component, std::string_view hook, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const AssertionFailure&) {
        throw;
    } catch (const std::exception& e) {
        reportHookFailure(component, hook, e.what());
    } catch (...) {
        reportHookFailure(component, hook, "an exception that is not a std::exception");
    }
    return false;
}

}  // namespace mr
