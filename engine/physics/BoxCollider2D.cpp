/*
 * Registers the box's trigger flag, offset and size with reflection, under the names given here.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/reflect/TypeRegistry.h"

namespace mr {

void BoxCollider2D::describe(TypeBuilder<BoxCollider2D>& t) {
    t.field("isTrigger", &BoxCollider2D::isTrigger)
        .field("offset", &BoxCollider2D::offset)
        .field("size", &BoxCollider2D::size);
}

}  // namespace mr
