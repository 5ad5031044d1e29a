// libFuzzer target for the scene loader: any bytes as a scene file must give either a loaded
// scene or one error line, without a crash, a sanitizer report or a hang. Built and run by
// scripts/fuzz-scenes.sh (clang only; not part of the normal build).
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace mr;

// Stands in scene text as the names "A", "B" and "C", which Leg and Everything each list for their
// own field.
enum class Kind { A, B, C };

// A record rather than a component: Everything holds it once and as a list, so nested fields, an
// enum and an object reference are read inside both.
struct Leg {
    float length = 1;
    Kind kind = Kind::A;
    WeakRef<GameObject> end;
    static void describe(RecordBuilder<Leg>& r) {
        r.field("length", &Leg::length).field("kind", &Leg::kind, {{"A", Kind::A}, {"B", Kind::B}, {"C", Kind::C}}).field("end", &Leg::end);
    }
};

// The target for typed references and for the prefab's button binding. Its two handlers take no
// argument and an int; those of Everything take text, a float and a bool.
class Tag : public Behaviour {
public:
    static void describe(TypeBuilder<Tag>& t) { t.field("label", &Tag::label).handler("Ping", &Tag::Ping).handler("Count", &Tag::Count); }
    void Ping() {}
    void Count(int n) { total += n; }
    std::string label;
    long total = 0;
};

// Has a field for each value shape this target tries: plain numbers, text, vectors, a colour, an
// enum, references, lists and records. A field added here needs its line in describe() too, or
// scene text cannot reach it.
class Everything : public Behaviour {
public:
    static void describe(TypeBuilder<Everything>& t) {
        t.field("b", &Everything::b)
            .field("i", &Everything::i)
            .field("l", &Everything::l)
            .field("f", &Everything::f)
            .field("d", &Everything::d)
            .field("s", &Everything::s)
            .field("v2", &Everything::v2)
            .field("v3", &Everything::v3)
            .field("c", &Everything::c)
            .field("k", &Everything::k, {{"A", Kind::A}, {"B", Kind::B}, {"C", Kind::C}})
            .field("o", &Everything::o)
            .field("t", &Everything::t)
            .field("list", &Everything::list)
            .field("refs", &Everything::refs)
            .field("leg", &Everything::leg)
            .field("legs", &Everything::legs)
            .field("needed", &Everything::needed)
            .required()
            .handler("Say", &Everything::Say)
            .handler("Scale", &Everything::Scale)
            .handler("Flag", &Everything::Flag);
    }
    void Say(const std::string& text) { s = text; }
    void Scale(float x) { f *= x; }
    void Flag(bool x) { b = x; }
    bool b = false;
    // 3000000000 fits the 64-bit l but not this one, so the two differ in which numbers are in
    // range.
    int32_t i = 0;
    int64_t l = 0;
    float f = 0;
    double d = 0;
    std::string s;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    Color c;
    Kind k = Kind::A;
    WeakRef<GameObject> o;
    WeakRef<Tag> t;
    std::vector<std::string> list;
    std::vector<WeakRef<Tag>> refs;
    Leg leg;
    std::vector<Leg> legs;
    WeakRef<GameObject> needed;
};

// Holds what stays the same from input to input: the engine with both test types registered, and
// the prefabs that a scene may name.
struct World {
    World() : engine(EngineOptions{false}) {
        engine.types().add<Tag>("Tag");
        engine.types().add<Everything>("Everything");
        // Tag sits on the prefab's root while the button sits on Top, so the click reaches Ping
        // only if "." names the root.
        prefabs.add("Post", nlohmann::json::parse(R"({"name": "Post", "components": [{"type": "Tag", "fields": {"label": "p"}}],
            "children": [{"name": "Top", "components": [{"type": "Button", "bindings": {"onClick": [{"target": ".", "component": "Tag", "handler": "Ping"}]}}]}]})"));
        // Uses Post twice under different names, so a scene that names Pair also expands a prefab
        // inside a prefab.
        prefabs.add("Pair", nlohmann::json::parse(R"({"name": "Pair", "children": [{"prefab": "Post", "name": "L"}, {"prefab": "Post", "name": "R"}]})"));
    }
    Engine engine;
    PrefabLibrary prefabs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and kept for the rest, so engine state can carry over from one
    // input to the next.
    static World world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The loader holds `text` by reference and stays in the build list after this call returns.
    // That holds up because the next call replaces the list before it loads anything.
    world.engine.scenes().setBuildList({{"Fuzz", [&](Engine& e) { return loadSceneText(e, text, "fuzz.json", &world.prefabs).ok; }}});
    if (world.engine.loadSceneNow(0)) {
        // Run the loaded scene a little and click every button, so bindings fire too.
        world.engine.frame(1.0 / 60.0);
        std::vector<Button*> buttons = world.engine.FindObjectsOfType<Button>(true);
        for (Button* b : buttons) b->click();
        // A second frame runs the scene in the state the clicks left it in.
        world.engine.frame(1.0 / 60.0);
    }
    // A refused scene also returns 0: bad input is an expected result here, and only a crash, a
    // sanitizer report or a hang counts as a finding.
    return 0;
}
