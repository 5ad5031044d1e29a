/*
 * Registers the type without fields, since it declares none.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/reflect/TypeRegistry.h"

namespace mr {

void Rigidbody2D::describe(TypeBuilder<Rigidbody2D>&) {}

}  // namespace mr
