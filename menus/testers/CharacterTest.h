#pragma once
// A test mover on a character controller: forward (or else up) at moveSpeed when its flags say so,
// gravity on the vertical speed, and a jump to jumpHeight when "Jump" goes down on the ground.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <glm/vec3.hpp>

namespace mr::menus {

class CharacterTest : public Behaviour {
public:
    static void describe(TypeBuilder<CharacterTest>& t);

    float moveSpeed = 5.0f;
    float jumpHeight = 5.0f;
    WeakRef<CharacterController> characterController;  // taken from the same object when it starts
    bool forward = false;
    bool upward = false;

    void Start() override;
    void Update() override;

    const glm::vec3& direction() const { return moveDirection; }

private:
    glm::vec3 moveDirection{0.0f};
};

}  // namespace mr::menus
