#pragma once
// Adds the 3D and 2D physics modules to an engine and registers their component types. Safe to
// call more than once.
namespace mr {

class Engine;
class TypeRegistry;

void installPhysics(Engine& engine);
void registerPhysicsComponents(TypeRegistry& types);

}  // namespace mr
