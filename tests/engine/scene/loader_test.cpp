// The scene loader on fixture scenes: every field kind, prefabs with overrides, bindings, and
// the one clear message each kind of bad data gives.
#include "tests/engine/scene/scene_test_types.h"

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace mr::scene_test {
namespace {

// Feeds scene JSON, from fixture files or inline text, to the loader through a SceneHarness, with
// a new harness for each scene. After a good load the tests reach objects and components by
// slash-separated path and compare the values written into them. After a bad one they read the
// error in the SceneLoadResult, and two of the tests also compare it with the first new log line
// and check that the scene's objects are gone. Where log lines matter, the position is taken with
// log().next() before the step under test.
TEST(SceneLoader, EveryFieldKindAndObjectSetting) {
    SceneHarness h;
    ASSERT_TRUE(h.loadFile("every_kind.json").ok);

    GameObject& holder = h.at("Holder");
    EXPECT_EQ(holder.tag(), "Player");
    EXPECT_EQ(holder.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(holder.transform().localEulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(holder.transform().localScale(), glm::vec3(2, 2, 2));

    const Probe& p = h.component<Probe>("Holder");
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -7);
    // Beyond the 32-bit range, so it shows that the value keeps its full width on the way from the
    // file.
    EXPECT_EQ(p.big, 9000000000LL);
    EXPECT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.precise, 0.125);
    EXPECT_EQ(p.title, "Zone 2");
    EXPECT_EQ(p.size, glm::vec2(3, 4));
    EXPECT_EQ(p.offset, glm::vec3(0, 0.5f, -1));
    EXPECT_EQ(p.tint, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(p.form, Form::BOAT);
    EXPECT_EQ(p.forms, (std::vector<Form>{Form::CAR, Form::MAN}));
    // References may point forward in the file and into inactive objects.
    EXPECT_EQ(p.target.get(), &h.at("World/Signs/Left"));
    EXPECT_EQ(p.marker.get(), &h.component<Marker>("World/Signs/Right"));
    // An ASSERT, because the elements are read by index below.
    ASSERT_EQ(p.markers.size(), 2u);
    // A reference in a list resolves to the same component as the single field with the same
    // target.
    EXPECT_EQ(p.markers[0].get(), p.marker.get());
    // An empty reference keeps its place in the list and is not dropped, so the size stays 2.
    EXPECT_FALSE(p.markers[1]);
    EXPECT_EQ(p.speeds, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(p.turn.angle, 45.0f);
    EXPECT_EQ(p.turn.axis, glm::vec3(0, 1, 0));  // not given: the default stays
    EXPECT_EQ(p.turn.form, Form::CAR);
    ASSERT_EQ(p.turns.size(), 2u);
    // Each list element is a record of its own: the first is checked for its axis, the second for
    // its angle and form.
    EXPECT_EQ(p.turns[0].axis, glm::vec3(1, 0, 0));
    EXPECT_EQ(p.turns[1].angle, 20.0f);
    EXPECT_EQ(p.turns[1].form, Form::MAN);
    // Fields are written before Awake.
    EXPECT_EQ(p.anchorAtAwake, &holder);

    EXPECT_FALSE(h.at("World").activeSelf());
    // activeSelf is the object's own flag, while activeInHierarchy also depends on its parents.
    // Signs is switched on itself but counts as inactive because World above it is off.
    EXPECT_FALSE(h.at("World/Signs").activeInHierarchy());
    EXPECT_TRUE(h.at("World/Signs").activeSelf());
    EXPECT_FALSE(h.component<Marker>("World/Signs/Right").enabled());
    // The disabled component was still created and its fields written, so references to it resolve
    // as well.
    EXPECT_EQ(h.component<Marker>("World/Signs/Right").label, "right");
}

TEST(SceneLoader, PrefabsWithOverridesAndRelativeReferences) {
    SceneHarness h;
    ASSERT_TRUE(h.loadFile("prefabs.json").ok);

    // A local prefab holding two instances of a shared one.
    EXPECT_EQ(h.at("Level 1/Gate A").tag(), "Finish");
    // The two instances differ in their lamp, so a change to one must not reach the other or the
    // prefab they share.
    EXPECT_FALSE(h.at("Level 1/Gate A/Post/Lamp").activeSelf());
    EXPECT_TRUE(h.at("Level 1/Gate B/Post/Lamp").activeSelf());
    // "./" is relative to each instance's own root.
    EXPECT_EQ(h.component<Probe>("Level 1/Gate A").anchor.get(), &h.at("Level 1/Gate A/Post"));
    EXPECT_EQ(h.component<Probe>("Level 1/Gate B").target.get(), &h.at("Level 1/Gate B/Post/Lamp"));

    GameObject& last = h.at("Last Gate");
    EXPECT_EQ(last.tag(), "failed");
    EXPECT_EQ(last.transform().localPosition(), glm::vec3(0, 0, 99));
    const Probe& p = h.component<Probe>("Last Gate");
    EXPECT_EQ(p.title, "last");
    EXPECT_EQ(p.turn.angle, 5.0f);  // record override merged into the template's value
    EXPECT_EQ(p.turn.axis, glm::vec3(0, 0, 1));
    EXPECT_EQ(p.turn.form, Form::BOAT);
    // The instance has its own name, and its relative anchor still leads to the Post below it.
    EXPECT_EQ(p.anchor.get(), &h.at("Last Gate/Post"));
    const Marker& post = h.component<Marker>("Last Gate/Post");
    EXPECT_FALSE(post.enabled());
    EXPECT_EQ(post.label, "last post");
    // This Marker sits on the instance's root, next to the Probe, and is separate from the one on
    // Post.
    EXPECT_EQ(h.component<Marker>("Last Gate").label, "added");
    EXPECT_NO_THROW(h.at("Last Gate/Flag"));
    // The template itself is untouched by an instance's overrides.
    EXPECT_EQ(h.component<Probe>("Level 1/Gate A").title, "gate");
}

TEST(SceneLoader, RelativeReferencesReachTheirOwnInstanceEvenWhenNamesRepeat) {
    SceneHarness h;
    ASSERT_TRUE(h.loadText(R"({"objects": [{"prefab": "Gate"}, {"prefab": "Gate"}]})").ok);
    // Both roots have the path "Gate", so a lookup by path could not tell them apart. The test
    // walks the engine's objects and picks the ones without a parent.
    std::vector<GameObject*> gates;
    for (const auto& o : h.engine.objects()) {
        if (!o->parent() && o->name() == "Gate") gates.push_back(o.get());
    }
    ASSERT_EQ(gates.size(), 2u);
    for (GameObject* gate : gates) {
        const Probe& p = *gate->GetComponent<Probe>();
        // Resolving "./" through the full path "Gate/Post" would give both instances the same
        // Post; comparing with the gate's own child catches that.
        EXPECT_EQ(p.anchor.get(), gate->findChild("Post"));
        EXPECT_EQ(p.target.get(), gate->findChild("Post/Lamp"));
    }
}

TEST(SceneLoader, BindingsCallHandlersWithArgumentsAndSetActive) {
    SceneHarness h;
    ASSERT_TRUE(h.loadFile("bindings.json").ok);
    h.engine.frame(1.0 / 60);
    ASSERT_TRUE(h.component<Button>("Canvas/Play").click());
    // Comparing the whole list also fixes the order: one click runs the five handlers in turn,
    // without an argument and with an int, a float, a bool and a text.
    EXPECT_EQ(h.component<Receiver>("Menu").calls,
              (std::vector<std::string>{"Pressed()", "Level(2)", "Volume(0.500000)", "Mute(true)", "Say(hi)"}));
    EXPECT_TRUE(h.at("Canvas/Panel").activeSelf());
    // The click also switches off the object that carries the button.
    EXPECT_FALSE(h.at("Canvas/Play").activeSelf());
}

TEST(SceneLoader, BindingToADestroyedTargetLogsInsteadOfCalling) {
    SceneHarness h;
    // R has to exist while the scene loads, because a binding to a missing target already fails
    // the load. It is destroyed afterwards to reach the check made at the time of the call.
    ASSERT_TRUE(h.loadText(R"({"objects": [
        {"name": "B", "components": [{"type": "Button", "bindings": {"onClick": [{"target": "R", "component": "Receiver", "handler": "Pressed"}]}}]},
        {"name": "R", "components": [{"type": "Receiver"}]}]})")
                    .ok);
    h.engine.Destroy(h.at("R"));
    h.engine.frame(1.0 / 60);
    // Taken after the destruction and the frame, so the search below covers the click alone.
    const std::size_t from = h.engine.log().next();
    // The click itself still counts as done; the lost target shows up in the log and not in the
    // return value.
    EXPECT_TRUE(h.component<Button>("B").click());
    EXPECT_TRUE(h.engine.log().contains("Binding 'B' Button.onClick: 'R' Receiver.Pressed is gone; not called", from));
}

TEST(SceneLoader, DanglingReferenceNamesFileObjectAndField) {
    SceneHarness h;
    const std::size_t from = h.engine.log().next();
    const SceneLoadResult r = h.loadFile("dangling.json");
    ASSERT_FALSE(r.ok);
    // Compares the full text, where the table further down looks for parts: the file, the object's
    // path, the component and field, what was expected and what was found.
    EXPECT_EQ(r.error, "Scene file '" + fixturePath("dangling.json") +
                           "', object 'Player', field 'Probe.target': expected an existing object, but nothing is at path "
                           "'Track/Zone 9' (dangling reference)");
    const auto lines = h.engine.log().since(from);
    ASSERT_FALSE(lines.empty());
    // The error has to be the first new line; others may follow it.
    EXPECT_EQ(lines.front().level, LogLevel::Error);
    EXPECT_EQ(lines.front().text, r.error);
    // The failed scene left nothing behind.
    EXPECT_EQ(h.engine.findByPath("Player"), nullptr);
    EXPECT_EQ(h.engine.findByPath("Track"), nullptr);
}

struct BadScene {
    const char* what;
    const char* text;
    const char* message;  // expected part of the one error line
};


// Wraps the given text in a scene with one object, A, that carries a Probe. The required anchor is
// filled in with A itself, so the fields passed in are the only possible fault. They go in after a
// comma, so the text must hold at least one "key": value pair; "count": "x" gives {"anchor": "A",
// "count": "x"}.
std::string withProbeFields(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"anchor": "A", )" + fields + "}}]}]}";
}

TEST(SceneLoader, EveryValidationErrorIsOneClearMessage) {
    // A bad value in an existing field, as opposed to the unknown field "nope" in the entry before
    // it.
    const std::string probeScene = withProbeFields(R"("count": "x")");
    // Pairs of a scene text and a part of its message. The first text is 13 characters long, so
    // the parser reports its end at column 14, while an oversized number is reported at its first
    // character. With keys zeta and alpha the message names alpha, and an unknown key is reported
    // before a wrong value in a known one. A missing "name" comes before both. An instance named
    // differently from its prefab shows both names, as in 'Q' (from prefab 'P'). The Gate prefab
    // is not defined in these texts, so the harness has to supply it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"objects": [)", "Scene file 'inline.json': expected valid JSON, but: malformed JSON: parse error at line 1, column 14"},
        {"[]", "Scene file 'inline.json': expected a scene: an object with \"objects\", got []"},
        {"{}", "Scene file 'inline.json', key 'objects': expected a list of objects, got nothing"},
        {R"({"objects": [], "extra": 1})", "key 'extra': expected one of the keys name, objects, prefabs"},
        {R"({"objects": [{"tag": "x"}]})", "object '(top level)', child object: expected a \"name\" for every object"},
        {R"({"objects": [{"name": "a/b"}]})", "key 'name': expected a non-empty object name without '/'"},
        {R"({"objects": [{"name": "."}]})",
         "key 'name': expected a non-empty object name without '/', other than \".\" and \"..\", got \".\""},
        {R"({"objects": [{"name": "A", "children": [{"name": ".."}]}]})", "key 'name': expected a non-empty object name without '/'"},
        {R"({"objects": [{"name": "n", "components": [{"type": "Tag", "fields": {"label": 1e999}}]}]})",
         "expected valid JSON, but: malformed JSON: number out of range at line 1, column 79: '1e999' is too large for a number"},
        {"{\n  \"objects\": [-1e400]}", "number out of range at line 2, column 15: '-1e400'"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A', key 'colour': expected one of the keys name, tag, active"},
        // With several faults in one entry, the one named is the same whatever the order of its keys.
        {R"({"objects": [{"colour": 1, "tag": "x"}]})", "object '(top level)', child object: expected a \"name\" for every object"},
        {R"({"objects": [{"name": "A", "zeta": 1, "alpha": 2, "tag": 3}]})", "object 'A', key 'alpha': expected one of the keys name, tag"},
        {R"({"objects": [{"colour": 1, "prefab": "Missing"}]})",
         "object 'Missing', key 'colour': expected one of the keys prefab, name, tag"},
        {R"({"objects": [{"name": "A", "transform": {"spin": [1, 2, 3], "position": "x"}}]})",
         "object 'A', transform, key 'spin': expected one of the keys position, rotation, scale"},
        {R"({"objects": [{"name": "A", "components": [{"type": 5, "kind": 1}]}]})",
         "object 'A', component 0, key 'kind': expected one of the keys type"},
        {R"({"objects": [{"name": "A", "tag": 3}]})", "object 'A', key 'tag': expected a text, got 3"},
        {R"({"objects": [{"name": "A", "active": "yes"}]})", "object 'A', key 'active': expected true or false"},
        {R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "object 'A', transform.position: expected [x, y, z], got [1,2]"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         "object 'A/B', component 'Nope': expected a known component type ("},
        {R"({"objects": [{"name": "A", "components": [{"kind": "Probe"}]}]})", "object 'A', component 0, key 'kind'"},
        {withProbeFields(R"("nope": 1)"), "object 'A', field 'Probe.nope': expected one of its fields (flag, count,"},
        {probeScene, "object 'A', field 'Probe.count': expected a 32-bit integer, got \"x\""},
        {withProbeFields(R"("turns": [{}, {"form": "PLANE"}])"),
         "field 'Probe.turns[1].form': expected one of MAN, CAR, BOAT, got \"PLANE\""},
        {withProbeFields(R"("target": "Nowhere")"),
         "object 'A', field 'Probe.target': expected an existing object, but nothing is at path 'Nowhere'"},
        {withProbeFields(R"("target": "./B")"), "field 'Probe.target': expected an existing object, but nothing is at path './B'"},
        {withProbeFields(R"("marker": "A")"), "field 'Probe.marker': expected an object carrying Marker, but 'A' carries none"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})",
         "object 'A', field 'Probe.anchor': expected a value: this field is required"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"anchor": null}}]}]})",
         "field 'Probe.anchor': expected a value (this field is required)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onPress": []}}]}]})",
         "object 'A', binding 'Button.onPress': expected one of its events (onClick)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [{"target": "R", "component": "Receiver", "handler": "Jump"}]}}]},
                         {"name": "R", "components": [{"type": "Receiver"}]}]})",
         "binding 'Button.onClick[0].handler': expected a handler of Receiver (Pressed(), Level(int), Volume(float), Mute(bool), "
         "Say(string))"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [{"target": "R", "component": "Receiver", "handler": "Level"}]}}]},
                         {"name": "R", "components": [{"type": "Receiver"}]}]})",
         "binding 'Button.onClick[0].arg': expected an argument for Level(int)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [{"target": "R", "component": "Receiver", "handler": "Level", "arg": "two"}]}}]},
                         {"name": "R", "components": [{"type": "Receiver"}]}]})",
         "binding 'Button.onClick[0].arg': expected an argument of type int for Level(int), got \"two\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [{"target": "R", "component": "Receiver", "handler": "Pressed", "arg": 1}]}}]},
                         {"name": "R", "components": [{"type": "Receiver"}]}]})",
         "binding 'Button.onClick[0].arg': expected no argument for Pressed()"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [{"target": "Q", "setActive": true}]}}]}]})",
         "binding 'Button.onClick[0].target': expected an existing object, but nothing is at path 'Q' (dangling reference)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [{"target": "A", "component": "Receiver", "handler": "Pressed"}]}}]}]})",
         "binding 'Button.onClick[0].component': expected a component the target carries, but 'A' has no Receiver"},
        {R"({"objects": [{"prefab": "Missing"}]})",
         "object 'Missing', key 'prefab': expected the name of a prefab of this file or of the prefab folder, but there is no prefab named "
         "'Missing'"},
        {R"({"objects": [{"prefab": "../../etc/passwd"}]})", "no prefab can be named like that"},
        {R"({"prefabs": {"Loop": {"prefab": "Loop"}}, "objects": [{"prefab": "Loop", "name": "L"}]})",
         "object 'L' (from prefab 'Loop'), key 'prefab': expected a prefab that does not contain itself, but 'Loop' does"},
        {R"({"objects": [{"prefab": "Gate", "overrides": {"Post/Bulb": {"active": true}}}]})",
         "object 'Gate', overrides 'Post/Bulb': expected \".\" or the path of an object inside prefab 'Gate'"},
        {R"({"objects": [{"prefab": "Gate", "overrides": {"Post": {"components": {"Probe": {}}}}}]})",
         "object 'Gate/Post', overrides 'Post', component 'Probe': expected a component the prefab's object carries"},
        {R"({"prefabs": {"P": {"name": "P", "components": [{"type": "Probe", "fields": {"anchor": ".", "speed": "fast"}}]}}, "objects": [{"prefab": "P", "name": "Q"}]})",
         "object 'Q' (from prefab 'P'), field 'Probe.speed': expected a number, got \"fast\""},
    };
    for (const auto& [text, message] : cases) {
        // A new harness for every text, so the check for an empty engine cannot be upset by an
        // earlier case.
        SceneHarness h;
        const std::size_t from = h.engine.log().next();
        const SceneLoadResult r = h.loadText(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_NE(r.error.find(message), std::string::npos) << "scene: " << text << "\n got: " << r.error << "\nwant: " << message;
        // A result of 0 means the message begins with the file, whatever the fault is.
        EXPECT_EQ(r.error.rfind("Scene file 'inline.json'", 0), 0u) << r.error;
        const auto lines = h.engine.log().since(from);
        // An ASSERT, because front() on an empty list is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().text, r.error);
        // Several texts hold valid objects next to the faulty one, such as R beside A, and those
        // must be gone too.
        EXPECT_TRUE(h.engine.objects().empty()) << text;
    }
}

TEST(SceneLoader, HostileShapesFailCleanly) {
    // Without a depth limit, a parser that calls itself for each level could run out of stack on
    // 100000 open brackets. The limit of 200 stops it early.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string deepObjects = R"({"objects": [)";
    // Seventy objects deep passes the limit of 64. Each adds one JSON object and one array, so the
    // text nests 70 * 2 + 2 = 142 levels, which stays under 200 and lets the object limit be the
    // one that answers.
    for (int i = 0; i < 70; ++i) deepObjects += R"({"name": "n", "children": [)";
    // Closes the array and the object of each level, so the text is valid JSON and fails for its
    // depth alone.
    for (int i = 0; i < 70; ++i) deepObjects += "]}";
    deepObjects += "]}";
    // Each level holds ten of the one below: bounded by the object limit, not by memory.
    std::string fan = R"({"prefabs": {"P0": {"name": "leaf"})";
    // P1 holds ten leaves, P2 ten of P1, and so on, so P6 stands for a million leaves out of a
    // short text. Already P5 would make 111111 objects, well past the 20000 allowed. No prefab
    // contains itself, so the check for loops does not stop this one.
    for (int i = 1; i < 7; ++i) {
        fan += ", \"P" + std::to_string(i) + R"(": {"name": "n", "children": [)";
        // The comma goes before every entry but the first, and i - 1 names the prefab one level
        // down.
        for (int k = 0; k < 10; ++k) fan += std::string(k ? ", " : "") + "{\"prefab\": \"P" + std::to_string(i - 1) + "\"}";
        fan += "]}";
    }
    fan += R"(}, "objects": [{"prefab": "P6"}]})";
    // In the last case the byte 0xff is not valid UTF-8 anywhere in a text, so the scene is
    // refused as bad JSON even though its brackets and quotes match.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {deep, "JSON nested deeper than 200 levels"},
        {deepObjects, "expected objects nested at most 64 deep"},
        {fan, "expected at most 20000 objects in a scene"},
        {std::string("{\"objects\": [{\"name\": \"\xff\"}]}"), "expected valid JSON"},
    };
    for (const auto& [text, message] : cases) {
        SceneHarness h;
        const SceneLoadResult r = h.loadText(text);
        EXPECT_FALSE(r.ok);
        // The message is cut to 300 characters so that a failure report stays readable if it
        // quotes one of these long texts.
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error.substr(0, 300);
    }
}

}  // namespace
}  // namespace mr::scene_test
