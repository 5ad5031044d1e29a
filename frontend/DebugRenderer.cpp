/*
 * Gathers what the debug view shows from active objects and their enabled components, then draws
 * it over a scene already rendered. collectDebugContents turns colliders into plain DebugShape
 * values and lets gizmo sources fill a list, so draw needs no engine. Boxes and spheres go out as
 * one batch per kind from two shared meshes; capsules need a mesh for each radius and height,
 * which a small cache keeps.
 */
#include "frontend/DebugRenderer.h"

#include "frontend/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace mr {

namespace {

const Color kColliderColor{0.55f, 1.0f, 0.55f, 1.0f};
const Color kTriggerColor{1.0f, 0.75f, 0.2f, 1.0f};

// The collider's shape as the physics world builds it: scaled by the object, placed at its
// centre, turned with the object (a character controller stays upright).
DebugShape shapeOf(const Collider& collider) {
    const Transform& t = collider.transform();
    // The absolute scale keeps a mirrored object from passing negative factors into the shape's
    // size.
    const ShapeDesc desc = collider.shapeFor(glm::abs(t.lossyScale()));
    const glm::quat rotation = dynamic_cast<const CharacterController*>(&collider) ? glm::quat(1, 0, 0, 0) : t.rotation();
    // Scaling and axis turns are multiplied on the right later, so they act on the wire mesh
    // first, before the object's rotation and position.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), t.TransformPoint(collider.center)) * glm::mat4_cast(rotation);
    DebugShape shape;
    shape.trigger = collider.isTrigger;
    switch (desc.kind) {
        case ShapeDesc::Kind::Box:
            shape.kind = DebugShape::Kind::Box;
            // Half extents of (1, 2, 3) scale the wire box by (2, 4, 6).
            shape.model = glm::scale(model, desc.halfExtents * 2.0f);
            break;
        case ShapeDesc::Kind::Sphere:
            shape.kind = DebugShape::Kind::Sphere;
            shape.model = glm::scale(model, glm::vec3(desc.radius * 2.0f));
            break;
        case ShapeDesc::Kind::Capsule:
            shape.kind = DebugShape::Kind::Capsule;
            // The wire capsule runs along Y; turn it onto the collider's axis.
            if (desc.axis == 0) model = glm::rotate(model, glm::half_pi<float>(), glm::vec3(0, 0, 1));
            else if (desc.axis == 2) model = glm::rotate(model, glm::half_pi<float>(), glm::vec3(1, 0, 0));
            // The matrix carries no size, because uneven scaling would distort the round caps; the
            // mesh is built to measure instead.
            shape.model = model;
            shape.radius = desc.radius;
            // The full height includes both caps: half height 0.5 and radius 0.5 give 2.
            shape.height = 2.0f * (desc.halfHeight + desc.radius);
            break;
    }
    return shape;
}

}  // namespace

std::size_t DebugContents::triggers() const {
    return static_cast<std::size_t>(std::count_if(shapes.begin(), shapes.end(), [](const DebugShape& s) { return s.trigger; }));
}

DebugContents collectDebugContents(const Engine& engine) {
    DebugContents contents;
    for (const auto& object : engine.objects()) {
        if (!object->activeInHierarchy() || object->destroyRequested()) continue;
        for (const auto& component : object->components()) {
            if (!component->isActiveAndEnabled()) continue;
            // The two casts are independent, so a component that is both a gizmo source and a
            // collider contributes to both lists.
            if (const auto* source = dynamic_cast<const GizmoSource*>(component.get())) source->drawGizmos(contents.gizmos);
            if (const auto* collider = dynamic_cast<const Collider*>(component.get())) contents.shapes.push_back(shapeOf(*collider));
        }
    }
    return contents;
}

DebugRenderer::DebugRenderer() {
    box_.upload(makeWireBox());
    sphere_.upload(makeWireSphere());
}

const GpuMesh& DebugRenderer::capsule(float radius, float height) {
    constexpr std::size_t kCacheLimit = 64;  // capsules of changing size must not grow it forever
    // The lookup inserts an empty slot before the size is checked. The 65th distinct size
    // therefore finds 65 entries, clears the map and starts again; the recursive call is needed
    // because clearing leaves slot dangling. For the same reason a returned mesh must be used
    // before the next call.
    auto& slot = capsules_[{radius, height}];
    if (!slot) {
        if (capsules_.size() > kCacheLimit) {
            capsules_.clear();
            return capsule(radius, height);
        }
        slot = std::make_unique<GpuMesh>();
        slot->upload(makeWireCapsule(radius, height));
    }
    return *slot;
}

void DebugRenderer::draw(SceneRenderer& scene, const ViewSetup& view, const LightSetup& light, const DebugContents& contents) {
    if (!view.hasCamera) return;
    scene.beginPass(view, light);
    std::vector<MeshInstance> batch;
    for (const GizmoSphere& g : contents.gizmos.spheres) {
        // A negative radius collapses to a point instead of turning the sphere inside out.
        const float d = std::max(g.radius, 0.0f) * 2.0f;
        batch.push_back(MeshInstance::of(glm::scale(glm::translate(glm::mat4(1.0f), g.center), glm::vec3(d)), g.color));
    }
    scene.drawBatch(scene.sphere(), batch, false);
    // Wire shapes show through what stands in front of them, so hidden volumes can be found.
    glDisable(GL_DEPTH_TEST);
    for (DebugShape::Kind kind : {DebugShape::Kind::Box, DebugShape::Kind::Sphere}) {
        batch.clear();
        for (const DebugShape& s : contents.shapes) {
            if (s.kind == kind) batch.push_back(MeshInstance::of(s.model, s.trigger ? kTriggerColor : kColliderColor));
        }
        scene.drawBatch(kind == DebugShape::Kind::Box ? box_ : sphere_, batch, true);
    }
    for (const DebugShape& s : contents.shapes) {
        if (s.kind != DebugShape::Kind::Capsule) continue;
        // Each capsule is a batch of its own, since its mesh may differ from the one before.
        batch.assign(1, MeshInstance::of(s.model, s.trigger ? kTriggerColor : kColliderColor));
        scene.drawBatch(capsule(s.radius, s.height), batch, true);
    }
    // The depth test is global GL state, so it is restored for later passes.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace mr
