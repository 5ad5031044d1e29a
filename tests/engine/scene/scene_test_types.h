/*
 * Gives scene loader tests a set of behaviours to deserialize into and a harness that runs the
 * load. The describe functions tie the keys used in scene data to members or handlers, and the
 * harness registers the three behaviours with its engine before a load can name them. Both
 * loadFile and loadText wrap their loader call in a lambda and pass it to load, which installs it
 * as the single scene of the build list and has the engine load index 0. Afterwards tests reach
 * into the same engine by object path to inspect what was filled in.
 */
#pragma once
// Component types the scene loader tests put in their fixture scenes.
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneLoader.h"

#include <string>
#include <vector>

namespace mr::scene_test {

enum class Form { MAN, CAR, BOAT };

// A plain record rather than a behaviour, described through RecordBuilder. Probe holds it both
// singly and in a vector, so nested records are covered in both shapes.
struct Turn {
    float angle = 90.0f;
    glm::vec3 axis{0, 1, 0};
    Form form = Form::MAN;
    static void describe(RecordBuilder<Turn>& r) {
        r.field("angle", &Turn::angle).field("axis", &Turn::axis).field("form", &Turn::form, {{"MAN", Form::MAN}, {"CAR", Form::CAR}, {"BOAT", Form::BOAT}});
    }
};

class Marker : public Behaviour {
public:
    static void describe(TypeBuilder<Marker>& t) { t.field("label", &Marker::label); }
    std::string label;
};

class Probe : public Behaviour {
public:
    static void describe(TypeBuilder<Probe>& t) {
        // One name table serves both the single enum field and the vector of enums, so the two
        // accept the same spellings.
        const std::initializer_list<std::pair<const char*, Form>> forms = {{"MAN", Form::MAN}, {"CAR", Form::CAR}, {"BOAT", Form::BOAT}};
        t.field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("big", &Probe::big)
            .field("speed", &Probe::speed)
            .field("precise", &Probe::precise)
            .field("title", &Probe::title)
            .field("size", &Probe::size)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("form", &Probe::form, forms)
            .field("forms", &Probe::forms, forms)
            .field("target", &Probe::target)
            .field("marker", &Probe::marker)
            .field("markers", &Probe::markers)
            .field("speeds", &Probe::speeds)
            .field("turn", &Probe::turn)
            .field("turns", &Probe::turns)
            .field("anchor", &Probe::anchor)
            .required();
    }
    // Takes a snapshot of what the reference resolves to at Awake. A reference filled in later
    // would leave this copy null even though anchor itself then resolves, which lets a test tell
    // the two orders apart.
    void Awake() override { anchorAtAwake = anchor.get(); }

    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string title;
    glm::vec2 size{0};
    glm::vec3 offset{0};
    Color tint;
    Form form = Form::MAN;
    std::vector<Form> forms;
    WeakRef<GameObject> target;
    WeakRef<Marker> marker;
    std::vector<WeakRef<Marker>> markers;
    std::vector<float> speeds;
    Turn turn;
    std::vector<Turn> turns;
    WeakRef<GameObject> anchor;
    GameObject* anchorAtAwake = nullptr;
};

// Records each handler call as text in calls, so one comparison checks which overload of argument
// type ran, its value and the order of calls.
class Receiver : public Behaviour {
public:
    static void describe(TypeBuilder<Receiver>& t) {
        t.handler("Pressed", &Receiver::Pressed)
            .handler("Level", &Receiver::Level)
            .handler("Volume", &Receiver::Volume)
            .handler("Mute", &Receiver::Mute)
            .handler("Say", &Receiver::Say);
    }
    void Pressed() { calls.push_back("Pressed()"); }
    void Level(int n) { calls.push_back("Level(" + std::to_string(n) + ")"); }
    // std::to_string prints a float with six decimals, so 0.5 is recorded as Volume(0.500000).
    void Volume(float v) { calls.push_back("Volume(" + std::to_string(v) + ")"); }
    void Mute(bool b) { calls.push_back(std::string("Mute(") + (b ? "true" : "false") + ")"); }
    void Say(const std::string& s) { calls.push_back("Say(" + s + ")"); }
    std::vector<std::string> calls;
};

inline std::string fixturePath(const std::string& name) { return std::string(MORPHRACE_SOURCE_DIR) + "/tests/fixtures/scenes/" + name; }

// An engine with the test types, loading one scene through a scene build as the game does.
struct SceneHarness {
    SceneHarness() : engine(EngineOptions{false}), prefabs(fixturePath("prefabs")) {
        engine.types().add<Marker>("Marker");
        engine.types().add<Probe>("Probe");
        engine.types().add<Receiver>("Receiver");
    }
    SceneLoadResult loadFile(const std::string& fixture) {
        return load([this, file = fixturePath(fixture)](Engine& e) { return loadSceneFile(e, file, &prefabs); });
    }
    SceneLoadResult loadText(std::string text) {
        return load([this, text = std::move(text)](Engine& e) { return loadSceneText(e, text, "inline.json", &prefabs); });
    }
    template <class Fn>
    SceneLoadResult load(Fn fn) {
        SceneLoadResult result;
        // The entry refers to fn and result in this stack frame, so it has to run during the
        // loadSceneNow call below and not after load returns.
        engine.scenes().setBuildList({{"Test", [&](Engine& e) {
                                           result = fn(e);
                                           return result.ok;
                                       }}});
        const bool loaded = engine.loadSceneNow(0);
        // The engine's answer must match the loader's own. A mismatch becomes a failed result, so
        // a test that checks ok notices it.
        if (loaded != result.ok) result = {false, "engine and loader disagree"};
        return result;
    }
    // Throws with the path instead of returning null, so a wrong path ends the test with a
    // readable message.
    GameObject& at(const std::string& path) {
        GameObject* o = engine.findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component at " + path);
        return *c;
    }

    Engine engine;
    PrefabLibrary prefabs;
};

}  // namespace mr::scene_test
