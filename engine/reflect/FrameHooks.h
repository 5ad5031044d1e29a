#pragma once
// Which per-frame hooks a component type overrides: its type table records them so that the
// frame loop calls a hook only on the types that have it.
#include <type_traits>

namespace mr {

class Component;

enum FrameHook : unsigned { kFixedUpdateHook = 1u, kUpdateHook = 2u, kLateUpdateHook = 4u, kAllFrameHooks = 7u };

template <class T>
constexpr unsigned frameHooksOf() {
    using Plain = void (Component::*)();
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) hooks |= kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) hooks |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) hooks |= kLateUpdateHook;
    return hooks;
}

}  // namespace mr
