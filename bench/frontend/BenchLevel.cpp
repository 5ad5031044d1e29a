/*
 * Builds the benchmark scene entirely in code and counts what it creates. loadBenchLevel registers
 * a single scene whose callback adds a light and then runs buildTrack, buildCar and buildScreen.
 * Meshes and interface elements are created through mesh() and ui(), which do the counting, while
 * buildTrack counts its triggers itself. An object made around these helpers is missing from the
 * totals that the benchmark prints.
 */
#include "bench/frontend/BenchLevel.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace mr::bench {

namespace {

// The track is 60 * 10 = 600 units long. The driver's lap and the ground's size and position
// follow from these two constants.
constexpr int kSegments = 60;
constexpr float kSegmentLength = 10.0f;

// Drives its object along the track, round and round.
class Driver : public Behaviour {
public:
    void Update() override {
        glm::vec3 p = transform().position();
        // Scaled by the frame's time, so the speed is 20 units a second at any frame rate and a
        // lap of 600 takes 30 seconds.
        p.z += 20.0f * engine().time().deltaTime();
        // Starts again at exactly 0 and drops the overshoot: 600.3 becomes 0, not 0.3.
        if (p.z > kSegments * kSegmentLength) p.z = 0.0f;
        transform().setPosition(p);
    }
};

// Position and scale are local to `parent`; null is passed for an object with no parent, such as
// the ground. The renderer is returned so that a caller can reach its object, as the wheels do.
MeshRenderer& mesh(Engine& e, BenchLevelCounts& counts, const std::string& name, GameObject* parent,
                   MeshRenderer::Primitive primitive, glm::vec3 position, glm::vec3 scale, Color color) {
    GameObject& o = e.createObject(name, parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    auto* m = o.AddComponent<MeshRenderer>();
    m->primitive = primitive;
    m->color = color;
    ++counts.meshes;
    return *m;
}

// Creates an element with its RectTransform and leaves the visible component to the caller. The
// canvas is not made here, so it is not counted.
GameObject& ui(Engine& e, BenchLevelCounts& counts, const std::string& name, GameObject& parent, glm::vec2 anchor,
               glm::vec2 position, glm::vec2 size) {
    GameObject& o = e.createObject(name, &parent);
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchor = anchor;
    rt->anchoredPosition = position;
    rt->size = size;
    ++counts.uiElements;
    return o;
}

// Centres a text on `parent` and gives it the same size. The parent must already have a
// RectTransform, as everything from ui() does, because its size is read without a check. The label
// counts as an element of its own.
void label(Engine& e, BenchLevelCounts& counts, GameObject& parent, const std::string& text, float size) {
    GameObject& o = ui(e, counts, "Label", parent, {0.5f, 0.5f}, {0, 0}, parent.GetComponent<RectTransform>()->size);
    auto* t = o.AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = {1, 1, 1, 1};
}

// Each segment adds 7 meshes (a surface, two rails, two trees of two parts), and every fifth adds
// a gate of 3. With the ground that makes 60 * 7 + 12 * 3 + 1 = 457 meshes and 12 triggers.
void buildTrack(Engine& e, BenchLevelCounts& counts) {
    using P = MeshRenderer::Primitive;
    const std::array<Color, 5> surfaces{Color{0.30f, 0.30f, 0.33f, 1}, Color{0.15f, 0.45f, 0.85f, 1}, Color{0.95f, 0.96f, 1.0f, 1},
                                        Color{0.86f, 0.76f, 0.50f, 1}, Color{0.30f, 0.62f, 0.25f, 1}};
    GameObject& track = e.createObject("Track");
    for (int i = 0; i < kSegments; ++i) {
        const float z = static_cast<float>(i) * kSegmentLength;
        // Five segments in a row share a colour, and the five colours repeat after 25: segments 0
        // to 4 use the first, 5 to 9 the second, and 25 is back at the first. Gates stand at
        // multiples of 5, so each one marks a change of colour.
        const Color& surface = surfaces[static_cast<std::size_t>((i / 5) % 5)];
        mesh(e, counts, "Surface" + std::to_string(i), &track, P::Box, {0, -0.1f, z}, {6, 0.2f, kSegmentLength}, surface);
        for (float side : {-3.2f, 3.2f}) {
            mesh(e, counts, "Rail", &track, P::Box, {side, 0.25f, z}, {0.2f, 0.5f, kSegmentLength}, {0.9f, 0.2f, 0.2f, 1});
        }
        if (i % 5 == 0) {  // a zone gate: two posts, a beam and the trigger that demands a form
            GameObject& gate = e.createObject("Gate" + std::to_string(i), &track);
            // Only the gate object carries the distance along the track. Its posts, beam and
            // trigger are placed relative to it, hence their z of 0.
            gate.transform().setLocalPosition({0, 0, z});
            for (float side : {-3.4f, 3.4f}) {
                mesh(e, counts, "Post", &gate, P::Cylinder, {side, 1.5f, 0}, {0.3f, 3.0f, 0.3f}, {1, 0.8f, 0.1f, 1});
            }
            mesh(e, counts, "Beam", &gate, P::Box, {0, 3.1f, 0}, {7.2f, 0.3f, 0.3f}, {1, 0.8f, 0.1f, 1});
            // The trigger sits on the gate object itself. It is as wide as the track surface, 6,
            // and its centre at half its height of 3 makes it reach from the ground up to 3.
            auto* zone = gate.AddComponent<BoxCollider>();
            zone->isTrigger = true;
            zone->size = {6, 3, 1};
            zone->center = {0, 1.5f, 0};
            ++counts.triggers;
        }
        for (float side : {-8.0f, 9.0f}) {  // trees beside the track
            // The remainder shifts the trees sideways so the rows are not straight: x runs through
            // -8, -7, -6 on one side and 9, 10, 11 on the other. The extra 3 in z keeps them off
            // the gates' line.
            const glm::vec3 at{side + static_cast<float>(i % 3), 0, z + 3.0f};
            mesh(e, counts, "Trunk", &track, P::Cylinder, at + glm::vec3(0, 1, 0), {0.4f, 2, 0.4f}, {0.45f, 0.30f, 0.15f, 1});
            mesh(e, counts, "Crown", &track, P::Sphere, at + glm::vec3(0, 2.8f, 0), {2.2f, 2.2f, 2.2f}, {0.20f, 0.55f, 0.20f, 1});
        }
    }
    mesh(e, counts, "Ground", nullptr, P::Plane, {0, -0.2f, kSegments * kSegmentLength / 2}, {200, 1, kSegments * kSegmentLength + 100},
         {0.45f, 0.70f, 0.35f, 1});
}

void buildCar(Engine& e, BenchLevelCounts& counts) {
    using P = MeshRenderer::Primitive;
    // The driver moves this object alone; the body parts and the camera follow as its children.
    // render_bench finds it by the path "Player" to put it back at the start, and a renamed object
    // would simply not be rewound.
    GameObject& player = e.createObject("Player");
    player.AddComponent<Driver>();
    mesh(e, counts, "Body", &player, P::Box, {0, 0.6f, 0}, {1.8f, 0.6f, 3.6f}, {0.95f, 0.75f, 0.05f, 1});
    mesh(e, counts, "Cabin", &player, P::Box, {0, 1.15f, -0.2f}, {1.5f, 0.55f, 1.8f}, {0.25f, 0.35f, 0.45f, 1});
    for (float x : {-0.95f, 0.95f}) {
        for (float z : {-1.2f, 1.2f}) {
            GameObject& wheel = mesh(e, counts, "Wheel", &player, P::Cylinder, {x, 0.35f, z}, {0.7f, 0.3f, 0.7f}, {0.1f, 0.1f, 0.1f, 1}).gameObject();
            // Lays the cylinder on its side, so its axis points across the car and its 0.3 becomes
            // the wheel's width.
            wheel.transform().setLocalEulerAngles({0, 0, 90});
        }
    }
    for (float x : {-0.6f, 0.6f}) mesh(e, counts, "Lamp", &player, P::Sphere, {x, 0.7f, 1.8f}, {0.25f, 0.25f, 0.1f}, {1, 1, 0.8f, 1});
    GameObject& camera = e.createObject("Main Camera", &player);
    // Above and behind the car, which drives towards positive z, and tilted down by 20 degrees.
    camera.transform().setLocalPosition({0, 4, -8});
    camera.transform().setLocalEulerAngles({20, 0, 0});
    camera.AddComponent<Camera>();
}

// Adds 16 counted elements: the top bar with two texts, the pause button with its label, the
// progress bar, and five form buttons with a label each.
void buildScreen(Engine& e, BenchLevelCounts& counts) {
    GameObject& canvas = e.createObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& top = ui(e, counts, "TopBar", canvas, {0.5f, 0}, {0, 60}, {720, 120});
    top.AddComponent<Image>()->color = {0, 0, 0, 0.35f};
    GameObject& level = ui(e, counts, "Level", top, {0, 0.5f}, {150, 0}, {260, 80});
    level.AddComponent<Text>()->text = "LEVEL 7";
    GameObject& coins = ui(e, counts, "Coins", top, {1, 0.5f}, {-150, 0}, {260, 80});
    coins.AddComponent<Text>()->text = "1250";
    GameObject& pause = ui(e, counts, "PauseButton", canvas, {1, 0}, {-70, 190}, {110, 110});
    pause.AddComponent<Image>()->color = {0.27f, 0.29f, 0.33f, 1};
    pause.AddComponent<Button>();
    label(e, counts, pause, "II", 34);
    GameObject& progress = ui(e, counts, "Progress", canvas, {0.5f, 0}, {0, 160}, {400, 24});
    auto* bar = progress.AddComponent<Image>();
    bar->color = {0.2f, 0.9f, 0.3f, 1};
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->setFillAmount(0.4f);
    const std::array<const char*, 5> forms{"CAR", "BOAT", "BIKE", "PLANE", "TANK"};
    // The buttons are centred at x -280, -140, 0, 140 and 280. At 124 wide, a step of 140 leaves
    // 16 between neighbours.
    for (std::size_t i = 0; i < forms.size(); ++i) {
        GameObject& b = ui(e, counts, std::string("Form") + forms[i], canvas, {0.5f, 1},
                           {-280.0f + 140.0f * static_cast<float>(i), -100}, {124, 124});
        b.AddComponent<Image>()->color = {0.15f, 0.45f, 0.85f, 1};
        b.AddComponent<Button>();
        label(e, counts, b, forms[i], 26);
    }
}

}  // namespace

BenchLevelCounts loadBenchLevel(Engine& engine) {
    BenchLevelCounts counts;
    engine.scenes().setBuildList({{"BenchLevel", [&counts](Engine& e) {
        GameObject& sun = e.createObject("Sun");
        sun.transform().setEulerAngles({50, -30, 0});
        sun.AddComponent<Light>();
        buildTrack(e, counts);
        buildCar(e, counts);
        buildScreen(e, counts);
        return true;
    }}});
    // The build list only registers the callback. The counts are filled while this call runs it,
    // so they can be returned only afterwards.
    engine.loadSceneNow(0);
    return counts;
}

}  // namespace mr::bench
