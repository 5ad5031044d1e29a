#pragma once
// Which per-frame and trigger hooks a component type overrides: its type table records them so
// that the frame loop and the physics call a hook only on the types that have it.
#include <type_traits>

namespace mr {

class Collider;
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

enum TriggerHook : unsigned { kTriggerEnterHook = 1u, kTriggerStayHook = 2u, kTriggerExitHook = 4u, kAllTriggerHooks = 7u };

template <class T>
constexpr unsigned triggerHooksOf() {
    using Plain = void (Component::*)(Collider&);
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Plain>) hooks |= kTriggerEnterHook;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), Plain>) hooks |= kTriggerStayHook;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), Plain>) hooks |= kTriggerExitHook;
    return hooks;
}

}  // namespace mr
