// The static registry: the engine's own Time and Screen, classes a layer adds (and extends) by
// name, read-only fields, and writes that do not fit refused with what was expected.
#include "engine/core/Engine.h"
#include "engine/reflect/StaticState.h"

#include <gtest/gtest.h>

namespace mr::test {
namespace {

using nlohmann::json;

// Backing data for the registry tests. Fields are bound by address or through lambdas that capture
// the instance, so it has to live as long as the registry is used.
struct Progress {
    int level = 1;
    std::string name = "Ann";
    bool started = false;
};

TEST(StaticRegistry, TheEngineRegistersTimeAndScreen) {
    Engine e(EngineOptions{false});
    const StaticClass* time = e.statics().find("Time");
    ASSERT_NE(time, nullptr);
    ASSERT_NE(time->field("timeScale"), nullptr);
    // set returns an error text, so an empty string means the write was accepted. The next check
    // reads the value back through the engine's own Time object, not a copy in the registry.
    EXPECT_EQ(time->field("timeScale")->set(json(0.5)), "");
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0.5f);
    ASSERT_NE(time->field("frameCount"), nullptr);
    // A read-only field is found like any other, but its set tests false. Code that writes by name
    // has to test set before calling it.
    EXPECT_FALSE(time->field("frameCount")->set) << "read-only";
    ASSERT_NE(e.statics().find("Screen"), nullptr);
    EXPECT_EQ(e.statics().find("Nope"), nullptr);
}

TEST(StaticRegistry, ALayersClassIsReadWrittenAndExtendedByName) {
    Progress p;
    StaticRegistry registry;
    registry.add("constant").field("level", &p.level).readOnly("name", [&p] { return p.name; });
    registry.add("constant").property("started", [&p] { return p.started; }, [&p](bool v) { p.started = v; });
    EXPECT_EQ(registry.names(), std::vector<std::string>{"constant"}) << "the second add extends the class";
    // Both add calls used the same name, so this one class holds level and name from the first and
    // started from the second: three fields.
    const StaticClass& c = *registry.find("constant");
    ASSERT_EQ(c.fields.size(), 3u);

    EXPECT_EQ(c.field("level")->get(), json(1));
    EXPECT_EQ(c.field("level")->set(json(4)), "");
    EXPECT_EQ(p.level, 4) << "written in place";
    EXPECT_EQ(c.field("name")->get(), json("Ann"));
    EXPECT_FALSE(c.field("name")->set);
    EXPECT_EQ(c.field("started")->set(json(true)), "");
    EXPECT_TRUE(p.started);
    EXPECT_EQ(c.field("missing"), nullptr);
}

TEST(StaticRegistry, AWriteThatDoesNotFitIsRefusedAndChangesNothing) {
    Progress p;
    StaticRegistry registry;
    registry.add("constant").field("level", &p.level).field("name", &p.name);
    const StaticClass& c = *registry.find("constant");
    // Four ways not to fit: text for an int, a fraction for an int, 1e12, which is beyond the
    // 32-bit maximum of 2147483647, and a number for a text.
    const std::pair<const char*, json> bad[] = {{"level", "four"}, {"level", 2.5}, {"level", 1e12}, {"name", 3}};
    for (const auto& [field, value] : bad) {
        SCOPED_TRACE(std::string(field) + " = " + value.dump());
        const std::string error = c.field(field)->set(value);
        EXPECT_FALSE(error.empty());
        // The refusal has to quote the field's own expected text, so the message stays in step
        // with what the field declares.
        EXPECT_NE(error.find(c.field(field)->expected), std::string::npos) << error;
    }
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.name, "Ann");
}

}  // namespace
}  // namespace mr::test
