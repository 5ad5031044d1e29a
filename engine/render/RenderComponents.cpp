/*
 * Lists the fields of the camera, light and mesh renderer for the type registry, and derives a
 * light's direction from its object's transform.
 */
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace mr {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    using P = MeshRenderer::Primitive;
    // Scenes hold these texts, so renaming one breaks the scenes that use it.
    t.field("primitive", &MeshRenderer::primitive,
            {{"Box", P::Box}, {"Cylinder", P::Cylinder}, {"Sphere", P::Sphere}, {"Plane", P::Plane}, {"Capsule", P::Capsule}})
        .field("color", &MeshRenderer::color)
        .field("castShadows", &MeshRenderer::castShadows);
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("backgroundColor", &Camera::backgroundColor);
}

// Read afresh on each call, so turning the object turns the light.
glm::vec3 Light::direction() const { return transform().forward(); }

void Light::describe(TypeBuilder<Light>& t) { t.field("color", &Light::color).field("intensity", &Light::intensity); }

}  // namespace mr
