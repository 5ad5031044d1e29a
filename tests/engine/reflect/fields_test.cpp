// The field table: kinds deduced from member types, defaults, JSON round trips, and the errors a
// wrong value gives (with where inside the value it went wrong).
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <atomic>

namespace mr {
namespace {

// Checks how registering a type turns its C++ members into named fields that JSON can read and
// write. The types up here supply the members; the ReflectFields fixture registers Marker and
// Everything, puts an Everything on "Holder" and builds "A/B" as a reference target. Most checks
// go through the fixture's get and set, which find a field by name and act on that one subject, so
// a later write in a test sees what an earlier one left. Clamped and Shared are registered inside
// their own tests, before the component is added.
enum class Form { MAN, CAR, BOAT };
// The values are neither zero-based nor consecutive, so a position in a name table cannot double
// as the stored value. Lane has no EnumNames, so its names are passed in by Everything::describe.
enum class Lane { Left = 3, Right = 7 };

}  // namespace

// A specialization has to sit in a namespace enclosing the primary template, so the anonymous
// namespace is closed around it. It also has to be declared before a Form field is described,
// since that use would instantiate the primary template.
template <>
struct EnumNames<Form> {
    static constexpr std::pair<const char*, Form> values[] = {{"MAN", Form::MAN}, {"CAR", Form::CAR}, {"BOAT", Form::BOAT}};
};

namespace {

// A plain struct that is not a component, described through a RecordBuilder. angle is registered
// first, and the defaults test relies on that when it reads recordFields[0].
struct Turn {
    float angle = 90.0f;
    glm::vec3 axis{0, 1, 0};
    Form form = Form::CAR;
    static void describe(RecordBuilder<Turn>& r) {
        r.field("angle", &Turn::angle).field("axis", &Turn::axis).field("form", &Turn::form);
    }
};

struct Pinned {
    WeakRef<GameObject> anchor;
    int32_t weight = 0;
    // required() marks the field named just before it: anchor must be given, while weight may be
    // left out.
    static void describe(RecordBuilder<Pinned>& r) { r.field("anchor", &Pinned::anchor).required().field("weight", &Pinned::weight); }
};

class Marker : public Behaviour {
public:
    static void describe(TypeBuilder<Marker>& t) { t.field("label", &Marker::label); }
    std::string label = "m";
};

class Clamped : public Behaviour {
public:
    // Registered through accessors because fill_ is private and a write has to pass the clamp in
    // setFill.
    static void describe(TypeBuilder<Clamped>& t) { t.property("fill", &Clamped::fill, &Clamped::setFill); }
    float fill() const { return fill_; }
    // Brings the value into 0..1, so 7 is stored as 1 and -2 as 0.
    void setFill(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

private:
    float fill_ = 0.5f;
};

// Flags and numbers that SDK callbacks also touch from their threads.
class Shared : public Behaviour {
public:
    static void describe(TypeBuilder<Shared>& t) { t.field("ready", &Shared::ready).field("stamp", &Shared::stamp); }
    // A std::atomic can be neither copied nor moved, so a field of this type has to exchange its
    // plain value through the atomic.
    std::atomic<bool> ready{true};
    std::atomic<int64_t> stamp{7};
};

// Has no describe of its own. Everything registers the member instead, and the pointer
// &Everything::inherited has the type int32_t Base::*, so field must accept members of a base
// class.
class Base : public Behaviour {
public:
    int32_t inherited = 5;
};

class Everything : public Base {
public:
    static void describe(TypeBuilder<Everything>& t) {
        // Form fields find their names through EnumNames, while lane and lanes pass a table with
        // the call; for lanes the table names the elements. The closing required() applies to
        // must, the field before it.
        t.field("flag", &Everything::flag)
            .field("count", &Everything::count)
            .field("big", &Everything::big)
            .field("speed", &Everything::speed)
            .field("precise", &Everything::precise)
            .field("title", &Everything::title)
            .field("size", &Everything::size)
            .field("offset", &Everything::offset)
            .field("tint", &Everything::tint)
            .field("form", &Everything::form)
            .field("lane", &Everything::lane, {{"Left", Lane::Left}, {"Right", Lane::Right}})
            .field("lanes", &Everything::lanes, {{"Left", Lane::Left}, {"Right", Lane::Right}})
            .field("target", &Everything::target)
            .field("marker", &Everything::marker)
            .field("speeds", &Everything::speeds)
            .field("waypoints", &Everything::waypoints)
            .field("turn", &Everything::turn)
            .field("turns", &Everything::turns)
            .field("markers", &Everything::markers)
            .field("inherited", &Everything::inherited)
            .field("must", &Everything::must)
            .required()
            .handler("Poke", &Everything::Poke);
    }
    bool flag = false;
    int32_t count = 3;
    int64_t big = 1;
    float speed = 0.1f;
    double precise = 0.25;
    std::string title = "hello";
    glm::vec2 size{1, 2};
    glm::vec3 offset{1, 2, 3};
    Color tint{1, 0, 0, 1};
    Form form = Form::MAN;
    Lane lane = Lane::Right;
    std::vector<Lane> lanes;
    WeakRef<GameObject> target;
    WeakRef<Marker> marker;
    std::vector<float> speeds{1.5f};
    std::vector<glm::vec3> waypoints;
    Turn turn;
    std::vector<Turn> turns;
    std::vector<WeakRef<Marker>> markers;
    // Stays null in the fixture, because AddComponent creates the component without any field
    // data. Being required shows when null is written to it.
    WeakRef<GameObject> must;
    void Poke() {}
};

// Lets the field code resolve paths and name component types without knowing the Engine class.
class EngineRefs final : public RefResolver {
public:
    explicit EngineRefs(Engine& e) : engine_(e) {}
    GameObject* findObject(std::string_view path) const override { return engine_.findByPath(path); }
    std::string componentTypeName(std::type_index type) const override {
        const TypeInfo* t = engine_.types().find(type);
        // An unregistered type gives "?" so that a message can still be built.
        return t ? t->name : "?";
    }

private:
    // Not owned: the engine has to outlive this resolver.
    Engine& engine_;
};

class ReflectFields : public ::testing::Test {
protected:
    ReflectFields() : engine(EngineOptions{false}), refs(engine) {
        engine.types().add<Marker>("Marker");
        // The address of the registry's entry is kept, and get and set look fields up through it
        // in the tests.
        info = &engine.types().add<Everything>("Everything");
        holder = &engine.createObject("Holder");
        subject = holder->AddComponent<Everything>();
        GameObject& a = engine.createObject("A");
        // B becomes a child of A, which gives the path "A/B". A itself gets no Marker, so "A"
        // serves as an object that exists but cannot satisfy a Marker reference.
        engine.createObject("B", &a).AddComponent<Marker>();
    }
    // The lookup result is dereferenced unchecked, so the name must be a registered field.
    nlohmann::json get(std::string_view field) { return info->field(field)->get(*subject); }
    // Returns the error text, which is empty when the write succeeded.
    std::string set(std::string_view field, const nlohmann::json& v) { return info->field(field)->set(*subject, v, refs); }

    // Members are built in declaration order, so engine must stay above refs, which binds a
    // reference to it.
    Engine engine;
    EngineRefs refs;
    const TypeInfo* info = nullptr;
    GameObject* holder = nullptr;
    Everything* subject = nullptr;
};

TEST_F(ReflectFields, KindsFollowMemberTypes) {
    const std::vector<std::pair<const char*, FieldKind>> expected = {
        {"flag", FieldKind::Bool},         {"count", FieldKind::Int32},   {"big", FieldKind::Int64},
        {"speed", FieldKind::Float},       {"precise", FieldKind::Double}, {"title", FieldKind::String},
        {"size", FieldKind::Vec2},         {"offset", FieldKind::Vec3},   {"tint", FieldKind::Color},
        {"form", FieldKind::Enum},         {"lane", FieldKind::Enum},     {"lanes", FieldKind::List},
        {"target", FieldKind::ObjectRef},  {"marker", FieldKind::ComponentRef}, {"speeds", FieldKind::List},
        {"turn", FieldKind::Record},       {"turns", FieldKind::List},    {"markers", FieldKind::List},
        {"inherited", FieldKind::Int32},
    };
    for (const auto& [name, kind] : expected) {
        const FieldInfo* f = info->field(name);
        // An ASSERT, so that a missing field ends the test before f is dereferenced below.
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->kind, kind) << name;
    }
    // The kind List says nothing about the contents; the element codec does. The names given for
    // lanes must end up there too.
    EXPECT_EQ(info->field("turns")->codec->element->kind, FieldKind::Record);
    EXPECT_EQ(info->field("lanes")->codec->element->enumNames, (std::vector<std::string>{"Left", "Right"}));
    EXPECT_TRUE(info->field("must")->required);
    EXPECT_FALSE(info->field("target")->required);
    EXPECT_NE(info->handler("Poke"), nullptr);
}

TEST_F(ReflectFields, DefaultsAreTheFreshInstanceValues) {
    EXPECT_EQ(info->field("count")->defaultValue, 3);
    // Widening 0.1f to double gives about 0.10000000149, which does not equal 0.1, so a plain cast
    // would fail here.
    EXPECT_EQ(info->field("speed")->defaultValue, 0.1);  // shortest decimal of the float
    EXPECT_EQ(info->field("title")->defaultValue, "hello");
    // The JSON library compares integers and floating-point numbers by value, so 1 matches a
    // stored 1.0.
    EXPECT_EQ(info->field("offset")->defaultValue, nlohmann::json({1, 2, 3}));
    EXPECT_EQ(info->field("tint")->defaultValue, nlohmann::json({1, 0, 0, 1}));
    EXPECT_EQ(info->field("form")->defaultValue, "MAN");
    EXPECT_EQ(info->field("lane")->defaultValue, "Right");
    EXPECT_TRUE(info->field("target")->defaultValue.is_null());
    // In a braced list, entries that are pairs starting with a text make a JSON object, while {0,
    // 1, 0} makes an array.
    EXPECT_EQ(info->field("turn")->defaultValue, nlohmann::json({{"angle", 90}, {"axis", {0, 1, 0}}, {"form", "CAR"}}));
    EXPECT_EQ(info->field("turn")->codec->recordFields[0].defaultValue, 90);
    EXPECT_EQ(info->field("inherited")->defaultValue, 5);
}

TEST_F(ReflectFields, ValuesRoundTrip) {
    // 9000000000 does not fit 32 bits, and 0.123456789012 would lose digits in a float. The float
    // values, such as 2.5 and 0.25, are exact in binary, so they can be compared for equality.
    const std::vector<std::pair<const char*, nlohmann::json>> cases = {
        {"flag", true},
        {"count", -42},
        {"big", 9000000000LL},
        {"speed", 2.5},
        {"precise", 0.123456789012},
        {"title", "Zone 2"},
        {"size", {3, 4}},
        {"offset", {-1, 0.5, 7}},
        {"tint", {0, 0.5, 1, 0.25}},
        {"form", "BOAT"},
        {"lane", "Left"},
        {"lanes", {"Right", "Left"}},
        {"target", "A/B"},
        {"marker", "A/B"},
        {"speeds", {1, 2, 3}},
        {"waypoints", {{0, 0, 1}, {0, 0, 2}}},
        {"turn", {{"angle", 45}, {"axis", {1, 0, 0}}, {"form", "MAN"}}},
        {"turns", {{{"angle", 10}, {"axis", {0, 0, 1}}, {"form", "BOAT"}}}},
        {"markers", {"A/B", nullptr}},
        {"inherited", 9},
    };
    for (const auto& [name, value] : cases) {
        EXPECT_EQ(set(name, value), "") << name;
        EXPECT_EQ(get(name), value) << name;
    }
    // The path "A/B" written above now leads to the Marker on B, whose label still has its
    // default.
    EXPECT_EQ(subject->marker->label, "m");
    EXPECT_EQ(subject->inherited, 9);
}

TEST_F(ReflectFields, AlternativeSpellingsAreAccepted) {
    // The fourth pair of hex digits is alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_EQ(set("tint", "#ff000080"), "");
    EXPECT_NEAR(subject->tint.a, 128.0f / 255.0f, 1e-6);
    // With three numbers alpha becomes 1 and does not keep the 0.502 of the write before.
    EXPECT_EQ(set("tint", {0.5, 0.5, 0.5}), "");
    EXPECT_EQ(subject->tint.a, 1.0f);
    // A floating-point number with a whole value passes as an integer; 3.5 is refused in the error
    // table below.
    EXPECT_EQ(set("count", 7.0), "");
    EXPECT_EQ(subject->count, 7);
    EXPECT_EQ(set("target", nullptr), "");
    EXPECT_FALSE(subject->target);
}

TEST_F(ReflectFields, PartialRecordKeepsOtherFields) {
    // A record write changes the keys it is given, so form keeps CAR from the default.
    EXPECT_EQ(set("turn", {{"angle", 5}}), "");
    EXPECT_EQ(subject->turn.angle, 5.0f);
    EXPECT_EQ(subject->turn.form, Form::CAR);
}

TEST_F(ReflectFields, WrongValuesSayWhatWasExpectedAndWhere) {
    // A message starts with the place inside the value: "[1]" for a list element, ".axis" for a
    // record field, and "[0].form" when they nest. 3000000000 lies above the 32-bit maximum of
    // 2147483647, and 1e300 above the float maximum of about 3.4e38.
    const std::vector<std::tuple<const char*, nlohmann::json, std::string>> cases = {
        {"flag", 1, "expected true or false, got 1"},
        {"count", "3", "expected a 32-bit integer, got \"3\""},
        {"count", 3.5, "expected a 32-bit integer"},
        {"count", 3000000000LL, "expected a 32-bit integer"},
        {"big", true, "expected a 64-bit integer"},
        {"speed", "fast", "expected a number, got \"fast\""},
        {"speed", 1e300, "expected a number"},
        {"title", 5, "expected a text"},
        {"size", {1, 2, 3}, "expected [x, y]"},
        {"offset", {1, "2", 3}, "expected [x, y, z]"},
        {"tint", "#12345", "expected [r, g, b]"},
        {"tint", "#gg0000", "expected [r, g, b]"},
        {"form", "PLANE", "expected one of MAN, CAR, BOAT, got \"PLANE\""},
        {"form", 1, "expected one of MAN, CAR, BOAT"},
        {"target", "A/Nope", "nothing is at path 'A/Nope' (dangling reference)"},
        {"target", 4, "expected an object path or null"},
        {"marker", "A", "an object carrying Marker, but 'A' carries none"},
        {"speeds", {1, "x"}, "[1]: expected a number, got \"x\""},
        {"speeds", 1, "expected a list"},
        {"turn", {{"angel", 1}}, ".angel: expected one of the record's fields (angle, axis, form)"},
        {"turn", {{"axis", {1, 2}}}, ".axis: expected [x, y, z]"},
        {"turns", {{{"form", "X"}}}, "[0].form: expected one of MAN, CAR, BOAT"},
        {"markers", {"A/B", "A/C"}, "[1]: expected an existing object, but nothing is at path 'A/C'"},
        {"must", nullptr, "this field is required"},
    };
    for (const auto& [name, value, message] : cases) {
        const std::string error = set(name, value);
        EXPECT_NE(error.find(message), std::string::npos) << name << " " << value.dump() << " -> " << error;
    }
}

TEST_F(ReflectFields, FailedListWriteLeavesTheOldList) {
    subject->speeds = {9.0f};
    // The 1 is valid and the fault comes at index 1, so filling the vector in place would already
    // have lost the 9.
    EXPECT_NE(set("speeds", {1, "x"}), "");
    EXPECT_EQ(subject->speeds, std::vector<float>{9.0f});
}

TEST_F(ReflectFields, RequiredFieldInsideARecord) {
    // Pinned belongs to no component, so its codec is used directly and the error path starts at
    // the record itself, with ".anchor".
    auto codec = reflect_detail::codecFor<Pinned>();
    Pinned p;
    FieldError error;
    // The valid weight does not help: a required key that is absent fails the write, whereas Turn
    // accepts partial data.
    EXPECT_FALSE(codec->write(&p, {{"weight", 1}}, refs, error));
    EXPECT_EQ(error.message(), ".anchor: expected a value (this field is required)");
    EXPECT_TRUE(codec->write(&p, {{"anchor", "A"}}, refs, error));
    EXPECT_EQ(p.anchor.get(), engine.findByPath("A"));
}

TEST_F(ReflectFields, PropertyGoesThroughGetterAndSetter) {
    const TypeInfo& clamped = engine.types().add<Clamped>("Clamped");
    auto* c = holder->AddComponent<Clamped>();
    const FieldInfo& f = *clamped.field("fill");
    EXPECT_EQ(f.kind, FieldKind::Float);
    EXPECT_EQ(f.defaultValue, 0.5);
    EXPECT_EQ(f.set(*c, 7, refs), "");
    EXPECT_EQ(c->fill(), 1.0f);
    // Reading gives the clamped 1 and not the 7 that was written, because it goes through the
    // getter.
    EXPECT_EQ(f.get(*c), 1);
    EXPECT_NE(f.set(*c, "x", refs), "");
}

TEST_F(ReflectFields, AtomicsReadAndWriteAsTheirPlainValues) {
    const TypeInfo& shared = engine.types().add<Shared>("Shared");
    auto* c = holder->AddComponent<Shared>();
    const FieldInfo& ready = *shared.field("ready");
    const FieldInfo& stamp = *shared.field("stamp");
    EXPECT_EQ(ready.kind, FieldKind::Bool);
    EXPECT_EQ(stamp.kind, FieldKind::Int64);
    EXPECT_EQ(ready.defaultValue, true);
    EXPECT_EQ(stamp.defaultValue, 7);
    EXPECT_EQ(ready.set(*c, false, refs), "");
    EXPECT_EQ(stamp.set(*c, 9000000000LL, refs), "");
    EXPECT_FALSE(c->ready.load());
    EXPECT_EQ(c->stamp.load(), 9000000000LL);
    EXPECT_EQ(stamp.get(*c), 9000000000LL);
    EXPECT_NE(stamp.set(*c, "soon", refs).find("expected a 64-bit integer"), std::string::npos);
    EXPECT_EQ(c->stamp.load(), 9000000000LL) << "a refused value leaves the stored one";
}

TEST_F(ReflectFields, DestroyedTargetReadsAsNull) {
    ASSERT_EQ(set("target", "A/B"), "");
    engine.Destroy(*engine.findByPath("A"));
    // A frame runs after Destroy before the references are read. B is a child of A and goes with
    // it, so the reference to "A/B" ends up empty.
    engine.frame(1.0 / 60);
    EXPECT_TRUE(get("target").is_null());
    EXPECT_TRUE(get("marker").is_null());
}

}  // namespace
}  // namespace mr
