/*
 * Registers the physics component types with the engine's registry, then adds the 3D and 2D worlds
 * as modules.
 */
#include "engine/physics/InstallPhysics.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr {

// Needs only a registry, so the types can be registered without creating a world.
void registerPhysicsComponents(TypeRegistry& types) {
    types.add<Rigidbody>("Rigidbody");
    types.add<BoxCollider>("BoxCollider");
    types.add<SphereCollider>("SphereCollider");
    types.add<CapsuleCollider>("CapsuleCollider");
    types.add<CharacterController>("CharacterController");
    types.add<BoxCollider2D>("BoxCollider2D");
    types.add<Rigidbody2D>("Rigidbody2D");
}

void installPhysics(Engine& engine) {
    // The 3D world stands for the whole installation: if it is present, a repeated call neither
    // registers the types again nor adds a second pair of worlds.
    if (engine.findModule<PhysicsWorld>()) return;
    registerPhysicsComponents(engine.types());
    engine.addModule(std::make_unique<PhysicsWorld>(engine));
    engine.addModule(std::make_unique<Physics2D>(engine));
}

}  // namespace mr
