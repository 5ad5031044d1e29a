#pragma once
// A form switch seen, not only heard: the new form pops in, growing from a little smaller than its
// size past it and back within `popTime` seconds. Sits on the character beside its
// PlayerController; only switches during a race pop (not the start form).
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace mr::game {

class PlayerController;
class PlayerStates;

class SwitchPop : public Behaviour {
public:
    static void describe(TypeBuilder<SwitchPop>& t);

    float popTime = 0.28f;   // seconds
    float startScale = 0.6f; // share of its size the new form starts at
    float overshoot = 0.18f; // how far past its size it grows on the way

    void OnDisable() override;
    void Update() override;

    // The scale factor `t` seconds into a pop (1 after it).
    float scaleAt(float t) const;

private:
    void restore();
    // The PlayerController beside it, looked up again only when the engine's structure count
    // says that some object's components changed (a failing dynamic_cast per component is most
    // of what a frame without a switch would cost).
    const PlayerController* controller();

    const PlayerStates* seen_ = nullptr;  // only compared
    WeakRef<PlayerStates> popping_;
    glm::vec3 baseScale_{1.0f};
    double startedAt_ = -1.0;
    const PlayerController* controller_ = nullptr;
    std::uint64_t controllerStructure_ = ~std::uint64_t{0};
};

}  // namespace mr::game
