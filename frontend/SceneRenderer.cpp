#include "frontend/SceneRenderer.h"

#include "frontend/ViewMath.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>

namespace mr {

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;         // per instance, locations 2..5
layout(location = 6) in mat3 iNormalMatrix;  // per instance, locations 6..8
layout(location = 9) in vec4 iColor;         // per instance
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = iNormalMatrix * aNormal;
    vColor = iColor;
    gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform int uUnlit;
out vec4 fragColor;
void main() {
    if (uUnlit != 0) {
        fragColor = vColor;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;  // planes and open shapes are seen from both sides
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (vec3(uAmbient) + uLightColor * diffuse);
    fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
}
)";

constexpr float kAmbient = 0.4f;

// Radius of a sphere about the origin holding each unit primitive, in MeshRenderer::Primitive order.
constexpr float kBoundingRadius[] = {0.8661f, 0.7072f, 0.5001f, 0.7072f, 1.0001f};

// Copies whose bounding sphere's radius covers fewer pixels than these get the medium, and the
// coarse, level of detail.
constexpr float kMediumBelowPixels = 64.0f;
constexpr float kCoarseBelowPixels = 16.0f;

struct SeeThrough {
    std::size_t slot;  // level of detail * number of primitives + primitive
    MeshInstance instance;
    float depth;  // distance along the view direction: these are drawn far to near
};

}  // namespace

ViewSetup findView(const Engine& engine, float aspect) {
    ViewSetup setup;
    for (const Camera* camera : engine.FindObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        const Transform& t = camera->transform();
        setup.eye = t.position();
        setup.view = cameraViewMatrix(setup.eye, t.rotation());
        setup.projection = cameraProjectionMatrix(camera->fieldOfView, aspect, camera->nearClip, camera->farClip);
        setup.background = camera->backgroundColor;
        setup.hasCamera = true;
        break;
    }
    return setup;
}

LightSetup findLight(const Engine& engine) {
    LightSetup setup;
    setup.direction = glm::normalize(setup.direction);
    for (const Light* light : engine.FindObjectsOfType<Light>()) {
        if (!light->isActiveAndEnabled()) continue;
        const glm::vec3 d = light->direction();
        if (glm::dot(d, d) > 1e-12f) setup.direction = glm::normalize(d);
        const float k = std::max(light->intensity, 0.0f);
        setup.color = glm::vec3(light->color.r, light->color.g, light->color.b) * k;
        break;
    }
    return setup;
}

SceneRenderer::SceneRenderer(Log& log) {
    std::string error;
    if (!program_.build(kVertexShader, kFragmentShader, error)) {
        log.error("render: the scene shader did not build: " + error);
        return;
    }
    const GLuint p = program_.id();
    u_.viewProjection = glGetUniformLocation(p, "uViewProjection");
    u_.lightDirection = glGetUniformLocation(p, "uLightDirection");
    u_.lightColor = glGetUniformLocation(p, "uLightColor");
    u_.ambient = glGetUniformLocation(p, "uAmbient");
    u_.unlit = glGetUniformLocation(p, "uUnlit");
    glGenBuffers(1, &instanceBuffer_);
    using P = MeshRenderer::Primitive;
    const auto at = [](P primitive) { return static_cast<std::size_t>(primitive); };
    const int segments[kDetailLevels] = {32, 16, 8};
    for (std::size_t level = 0; level < kDetailLevels; ++level) {
        const int n = segments[level];
        meshes_[level][at(P::Box)].upload(makeBoxMesh());
        meshes_[level][at(P::Cylinder)].upload(makeCylinderMesh(n));
        meshes_[level][at(P::Sphere)].upload(makeSphereMesh(n, n / 2));
        meshes_[level][at(P::Plane)].upload(makePlaneMesh());
        meshes_[level][at(P::Capsule)].upload(makeCapsuleMesh(n, std::max(n / 4, 2)));
    }
    ready_ = true;
}

void SceneRenderer::beginPass(const ViewSetup& view, const LightSetup& light) const {
    program_.use();
    const glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u_.lightDirection, 1, glm::value_ptr(light.direction));
    glUniform3fv(u_.lightColor, 1, glm::value_ptr(light.color));
    glUniform1f(u_.ambient, kAmbient);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // negative scales and planes would lose faces otherwise
    glFrontFace(GL_CW);       // outward faces appear clockwise through a left-handed view
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

const GpuMesh& SceneRenderer::meshFor(std::size_t slot) const {
    return meshes_[slot / kPrimitives][slot % kPrimitives];
}

void SceneRenderer::upload(const std::vector<MeshInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances.size() * sizeof(MeshInstance);
    // The buffer only grows: a fresh allocation every frame costs a software driver page faults.
    if (!bufferSized_ || bytes > bufferBytes_) {
        bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
        bufferSized_ = true;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void SceneRenderer::drawBatch(const GpuMesh& mesh, const std::vector<MeshInstance>& instances, bool unlit) {
    if (instances.empty()) return;
    upload(instances);
    glUniform1i(u_.unlit, unlit ? 1 : 0);
    mesh.drawInstances(instanceBuffer_, 0, static_cast<GLsizei>(instances.size()));
}

ViewSetup SceneRenderer::draw(const Engine& engine, glm::ivec2 pixelSize) {
    const float aspect = pixelSize.y > 0 ? static_cast<float>(pixelSize.x) / static_cast<float>(pixelSize.y) : 1.0f;
    const ViewSetup view = findView(engine, aspect);
    const glm::vec4 sky = clampedColor(view.background);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready_ || !view.hasCamera) return view;

    for (auto& list : opaque_) list.clear();
    std::vector<SeeThrough> seeThrough;
    const glm::vec3 viewForward = glm::vec3(glm::inverse(view.view) * glm::vec4(0, 0, 1, 0));
    const Frustum frustum(view.projection * view.view);
    // Pixels covered by one unit at a distance of one, vertically.
    const float pixelsPerUnitAtOne = view.projection[1][1] * static_cast<float>(pixelSize.y) * 0.5f;
    for (const MeshRenderer* renderer : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled()) continue;
        const auto kind = static_cast<std::size_t>(renderer->primitive);
        if (kind >= kPrimitives) continue;
        const glm::mat4 model = renderer->transform().localToWorldMatrix();
        // Software rasterisers pay for every vertex sent, seen or not.
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        const float radius = kBoundingRadius[kind] * scale;
        if (!frustum.mayContain(glm::vec3(model[3]), radius)) continue;
        const float depth = glm::dot(glm::vec3(model[3]) - view.eye, viewForward);
        const float pixelRadius = depth > radius ? radius * pixelsPerUnitAtOne / depth : kMediumBelowPixels;
        const std::size_t level = pixelRadius < kCoarseBelowPixels ? 2 : pixelRadius < kMediumBelowPixels ? 1 : 0;
        const std::size_t slot = level * kPrimitives + kind;
        if (renderer->color.a < 1.0f) {
            seeThrough.push_back({slot, MeshInstance::of(model, renderer->color), depth});
        } else {
            // Ordered by where the parent stands: the parts of one object (a sign's face on its
            // board) keep their order, which decides the pixels where their depths tie.
            const Transform* parent = renderer->transform().parent();
            const glm::vec3 anchor = parent != nullptr ? parent->position() : glm::vec3(model[3]);
            opaque_[slot].push_back({glm::dot(anchor - view.eye, viewForward), MeshInstance::of(model, renderer->color)});
        }
    }
    std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const SeeThrough& a, const SeeThrough& b) { return a.depth > b.depth; });

    // All copies go up in one buffer: the opaque ones by primitive, then the see-through ones in order.
    frame_.clear();
    ranges_.clear();
    // Near to far within a slot: a software rasteriser tests depth before it shades, so what a
    // nearer copy already hides costs little (some 7 % of a frame of level 1 at 1080x1920). Only
    // the order of opaque copies changes, which the depth test hides wherever depths differ.
    const auto nearerFirst = [](const OpaqueCopy& a, const OpaqueCopy& b) { return a.depth < b.depth; };
    for (std::size_t slot = 0; slot < opaque_.size(); ++slot) {
        std::vector<OpaqueCopy>& copies = opaque_[slot];
        if (copies.empty()) continue;
        std::stable_sort(copies.begin(), copies.end(), nearerFirst);
        ranges_.push_back({&meshFor(slot), frame_.size(), copies.size()});
        for (const OpaqueCopy& copy : copies) frame_.push_back(copy.instance);
    }
    const std::size_t firstSeeThrough = ranges_.size();
    for (const SeeThrough& item : seeThrough) {
        ranges_.push_back({&meshFor(item.slot), frame_.size(), 1});
        frame_.push_back(item.instance);
    }

    beginPass(view, findLight(engine));
    upload(frame_);
    glUniform1i(u_.unlit, 0);
    // Blending an opaque copy gives the same pixel, but a software rasteriser then reads every
    // pixel it writes (measured at 1080x1920: some 15 % of the view's cost).
    glDisable(GL_BLEND);
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        if (i == firstSeeThrough) {
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
        }
        const Range& r = ranges_[i];
        r.mesh->drawInstances(instanceBuffer_, r.first * sizeof(MeshInstance), static_cast<GLsizei>(r.count));
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    return view;
}

}  // namespace mr
