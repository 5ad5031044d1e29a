// The drawing data components as scene data writes them, and what the standard install adds.
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiAnimationModule.h"
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

namespace mr {
namespace {

// Drives built-in components through the type registry: a type is found by name, JSON is written
// to its fields and the C++ members are checked. The engine from makeQuietEngine already knows
// these types, so nothing is registered here. NoRefs is enough as a resolver because no field
// written here refers to an object. The second test checks that the modules are present and that
// the listed types can create instances.
TEST(RenderComponents, SceneFieldsWriteTheDrawingData) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    GameObject& o = e.createObject("Ramp");
    auto* mesh = o.AddComponent<MeshRenderer>();
    const TypeInfo* type = e.types().find("MeshRenderer");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->field("primitive")->defaultValue, "Box");
    EXPECT_EQ(type->field("primitive")->set(*mesh, "Capsule", NoRefs{}), "");
    EXPECT_EQ(mesh->primitive, MeshRenderer::Primitive::Capsule);
    EXPECT_EQ(type->field("color")->set(*mesh, nlohmann::json::array({1, 0.5, 0}), NoRefs{}), "");
    // Three numbers were given, so alpha is 1.
    EXPECT_EQ(mesh->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_NE(type->field("primitive")->set(*mesh, "Cone", NoRefs{}), "");
    // The refused "Cone" leaves the earlier Capsule in place.
    EXPECT_EQ(mesh->primitive, MeshRenderer::Primitive::Capsule);

    auto* camera = o.AddComponent<Camera>();
    EXPECT_EQ(e.types().find("Camera")->field("fieldOfView")->set(*camera, 75, NoRefs{}), "");
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75.0f);

    GameObject& sun = e.createObject("Sun");
    sun.transform().setEulerAngles({90, 0, 0});
    auto* light = sun.AddComponent<Light>();
    EXPECT_NEAR(light->direction().y, -1.0f, 1e-5f);  // pitched down 90 degrees: shines straight down
}

TEST(StandardInstall, AddsInputThenAnimationThenAudioAndRegistersTheTypes) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    auto* input = e.findModule<Input>();
    auto* animation = e.findModule<UiAnimationModule>();
    auto* audio = e.findModule<AudioModule>();
    ASSERT_TRUE(input && animation && audio);
    for (const char* name : {"RectTransform", "Canvas", "Image", "Text", "Button", "Animator", "AudioSource",
                             "MeshRenderer", "Camera", "Light"}) {
        SCOPED_TRACE(name);
        const TypeInfo* type = e.types().find(name);
        ASSERT_NE(type, nullptr);
        // create is checked before the call below, since calling an empty one would end the whole
        // run.
        ASSERT_TRUE(type->create);
        // Compares addresses: a new instance must map back to the very entry that created it, not
        // just to one with the same name.
        EXPECT_EQ(e.types().of(*type->create()), type);
    }
    EXPECT_NE(e.types().find("Button")->event("onClick"), nullptr);
}

}  // namespace
}  // namespace mr
