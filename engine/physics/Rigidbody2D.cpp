/*
 * Registers Rigidbody2D without any fields, as it declares none.
 */
#include "engine/physics/Rigidbody2D.h"

namespace mr {

void Rigidbody2D::describe(TypeBuilder<Rigidbody2D>&) {}

}  // namespace mr
