/*
 * Steps one scale value each frame and writes it to the transform's width and height.
 */
#include "menus/decor/InstallButtonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::menus {

void InstallButtonAnimation::describe(TypeBuilder<InstallButtonAnimation>& t) {
    t.field("scale", &InstallButtonAnimation::scale).field("tempFlag", &InstallButtonAnimation::tempFlag);
}

void InstallButtonAnimation::Update() {
    scale += tempFlag ? kStep : -kStep;
    // Between the limits the direction is kept; past either one it becomes growing below,
    // shrinking above.
    if (scale > kLargest || scale < kSmallest) tempFlag = scale < kSmallest;
    // Depth 0: a flat button has no depth to scale.
    transform().setLocalScale({scale, scale, 0.0f});
}

}  // namespace mr::menus
