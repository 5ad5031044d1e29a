// The two tiers of errors. A hook or handler that throws is stopped at the hook and logged with
// the object's path, the component and the hook, and the rest of the frame runs as if it had
// returned. A programmer error goes to the assert handler (in tests: an exception that fails the
// test), and the hook guards let it through.
#include "engine/core/Assert.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mr::test {
namespace {

// Two objects, the thrower first, through every hook and two handlers: what both recorded. The
// spies record into the run, so it stays where it is made.
struct HookRun {
    CallLog thrower;
    CallLog witness;
    std::unique_ptr<Engine> engine;
};

void runAll(HookRun& r, const std::string& throwIn) {
    r.engine = makeQuietEngine();
    Engine& e = *r.engine;
    GameObject& thrower = e.createObject("Thrower");
    thrower.SetActive(false);  // wakes below, once it knows where to throw
    Spy& spy = *thrower.AddComponent<Spy>();
    spy.calls = &r.thrower;
    spy.onHook = [throwIn](Spy&, const std::string& hook) {
        if (hook == throwIn) throw std::runtime_error("boom in " + hook);
    };
    auto* button = thrower.AddComponent<Button>();
    button->onClick.addListener([&calls = r.thrower, throwIn] {
        calls.push_back("Thrower.click");
        if (throwIn == "click") throw std::runtime_error("boom in click");
    });
    addSpy(e.createObject("Witness"), r.witness);
    thrower.SetActive(true);
    e.frame(0.02);
    spy.Invoke("Ping", 0.0f);
    e.frame(0.02);
    button->click();
    e.setApplicationFocus(false);
    thrower.SetActive(false);
    e.frame(0.02);
    thrower.SetActive(true);
    e.Destroy(thrower);
    e.frame(0.02);
}

struct ThrowCase {
    const char* name;
    const char* hook;   // what the thrower throws in
    const char* logged; // the start of the error line
};

class HookErrors : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(HookErrors, AreLoggedWithPathComponentAndHookAndTheFrameRunsOn) {
    const ThrowCase& c = GetParam();
    HookRun calm;
    runAll(calm, "");
    HookRun r;
    ASSERT_NO_THROW(runAll(r, c.hook));
    EXPECT_EQ(r.witness, calm.witness) << "the other object's hooks all ran";
    EXPECT_EQ(r.thrower, calm.thrower) << "the thrower's later hooks all ran";
    const std::string line = std::string(c.logged) + " threw: boom in " + c.hook + "; the frame goes on";
    EXPECT_TRUE(r.engine->log().contains(line)) << line;
    EXPECT_FALSE(calm.engine->log().contains("threw"));
}

const ThrowCase kThrowCases[] = {
    {"Awake", "Awake", "Spy on 'Thrower': Awake"},
    {"OnEnable", "OnEnable", "Spy on 'Thrower': OnEnable"},
    {"Start", "Start", "Spy on 'Thrower': Start"},
    {"FixedUpdate", "FixedUpdate", "Spy on 'Thrower': FixedUpdate"},
    {"Update", "Update", "Spy on 'Thrower': Update"},
    {"LateUpdate", "LateUpdate", "Spy on 'Thrower': LateUpdate"},
    {"OnApplicationFocus", "Unfocus", "Spy on 'Thrower': OnApplicationFocus"},
    {"OnDisable", "OnDisable", "Spy on 'Thrower': OnDisable"},
    {"OnDestroy", "OnDestroy", "Spy on 'Thrower': OnDestroy"},
    {"DelayedCall", "Ping", "Spy on 'Thrower': Invoke(\"Ping\")"},
    {"ButtonListener", "click", "Button on 'Thrower': onClick"},
};

INSTANTIATE_TEST_SUITE_P(Hooks, HookErrors, ::testing::ValuesIn(kThrowCases),
                         [](const ::testing::TestParamInfo<ThrowCase>& p) { return std::string(p.param.name); });

TEST(AssertTier, ATypeRegisteredTwiceIsAProgrammerError) {
    auto e = makeQuietEngine();
    EXPECT_THROW(e->types().add<Spy>("Spy"), AssertionFailure);
}

TEST(AssertTier, DereferencingAReferenceWhoseTargetIsGoneIsAProgrammerError) {
    auto e = makeQuietEngine();
    GameObject& o = e->createObject("O");
    const WeakRef<GameObject> ref(&o);
    e->Destroy(o);
    e->frame(0.01);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_THROW(static_cast<void>(*ref), AssertionFailure);
}

TEST(AssertTier, AnAssertionInsideAHookIsNotSwallowedByTheHookGuard) {
    CallLog calls;  // first: the engine's teardown still reports into it
    auto e = makeQuietEngine();
    Spy& spy = addSpy(e->createObject("O"), calls);
    spy.onHook = [](Spy&, const std::string& hook) { MR_ASSERT(hook != "Update", "Update is not allowed here"); };
    EXPECT_THROW(e->frame(0.01), AssertionFailure);
    EXPECT_FALSE(e->log().contains("threw"));
}

TEST(AssertTier, TheHandlerIsReplaceableAndTheDefaultComesBackForNull) {
    static int seen = 0;
    const AssertHandler counting = [](const AssertInfo& info) {
        ++seen;
        throw AssertionFailure(info);
    };
    const AssertHandler before = setAssertHandler(counting);
    EXPECT_EQ(before, &throwOnAssert) << "the test main installs the throwing handler";
    EXPECT_THROW(MR_ASSERT(1 + 1 == 3, "arithmetic"), AssertionFailure);
    EXPECT_EQ(seen, 1);
    EXPECT_NE(setAssertHandler(nullptr), &throwOnAssert);
    EXPECT_NE(setAssertHandler(before), counting) << "null put the default back";
}

}  // namespace
}  // namespace mr::test
