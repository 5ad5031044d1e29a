// User-interface elements: the fill fraction's range, events whose listeners change while they
// run, when a button fires, and where nested rects land on the canvas, also after what places
// them changed.
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace mr {
namespace {

// Sets the fields right after adding the component, so no earlier canvasRect read sees the
// defaults. anchor is a fraction of the parent's rect, and pos runs from that anchor point to the
// centre of this rect, not to its corner. Scale stays on the object's transform and is set
// separately. The returned pointer belongs to the object.
RectTransform* placeRect(GameObject& o, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchor = anchor;
    rt->anchoredPosition = pos;
    rt->size = size;
    return rt;
}

struct FillCase {
    float in;
    float expected;
};

// Runs each value through three ways of writing the same fraction: the setter, the reflected
// handler, and the reflected field that takes JSON. The expected values are exact, since an input
// is either kept as it is or replaced by 0 or 1. NaN needs its own rule because ordinary
// comparisons with it are false, so a plain clamp could let it through; here it counts as empty.
TEST(ImageFill, StaysWithinZeroAndOneThroughSetterHandlerAndSceneField) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::vector<FillCase> cases{{0.0f, 0.0f},   {0.25f, 0.25f}, {1.0f, 1.0f}, {1.1f, 1.0f},  {37.0f, 1.0f},
                                      {-0.01f, 0.0f}, {-5.0f, 0.0f},  {kNaN, 0.0f}, {kInf, 1.0f}, {-kInf, 0.0f}};
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    auto* image = e.createObject("Bar").AddComponent<Image>();
    const TypeInfo* type = e.types().find("Image");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->field("fillAmount");
    const HandlerInfo* handler = type->handler("setFillAmount");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(handler, nullptr);
    // An image with no fillAmount in its scene data counts as full.
    EXPECT_EQ(field->defaultValue, 1.0f);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // 0.5 is not an expected value in the table, so resetting to it before each route proves
        // that this route wrote the result and did not inherit it from the one before.
        image->setFillAmount(0.5f);
        image->setFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.expected);

        image->setFillAmount(0.5f);
        handler->call(*image, HandlerArg{c.in});
        EXPECT_EQ(image->fillAmount(), c.expected);

        if (std::isfinite(c.in)) {  // JSON holds no NaN or infinity
            image->setFillAmount(0.5f);
            // set reports failure through its returned text; an empty string means that the value
            // was taken, even when it had to be clamped.
            EXPECT_EQ(field->set(*image, c.in, NoRefs{}), "");
            EXPECT_EQ(image->fillAmount(), c.expected);
            EXPECT_EQ(field->get(*image).get<float>(), c.expected);
        }
    }
    image->setFillAmount(0.5f);
    // A value of the wrong type gives an error text and leaves the old fraction untouched.
    EXPECT_NE(field->set(*image, "full", NoRefs{}), "");
    EXPECT_EQ(image->fillAmount(), 0.5f);
}

// Covers removal, addition and nested invocation from inside a running listener. A removal takes
// effect at once, even for a listener still waiting its turn, while an addition waits for the next
// invoke.
TEST(EventTest, ListenersChangedDuringInvokeTakeEffectSafely) {
    Event ev;
    std::vector<std::string> calls;
    // Declared ahead of the listeners and captured by reference: A is registered before B has an
    // id, and reads b only when it runs.
    std::uint64_t b = 0, d = 0;
    bool addedD = false;
    const std::uint64_t a = ev.addListener([&] {
        calls.push_back("A");
        ev.removeListener(b);  // B comes later in this very call: it must not run
    });
    b = ev.addListener([&] { calls.push_back("B"); });
    ev.addListener([&] {
        calls.push_back("C");
        // Without this flag the second invoke would add another D and 64 more empty listeners.
        if (!addedD) {
            addedD = true;
            // Many additions force the list to grow while C is running.
            for (int i = 0; i < 64; ++i) ev.addListener([] {});
            // Writes through a capture after the list has grown, so C's own callable must still be
            // alive even if the storage of the list has moved.
            d = ev.addListener([&] { calls.push_back("D"); });
        }
    });
    ev.invoke();
    // D is already registered at this point but did not run in the call that added it.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));

    calls.clear();
    // A removes b a second time here; an id that is already gone is ignored.
    ev.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C", "D"}));

    // A listener that removes itself and everything else, then invokes again.
    calls.clear();
    ev.RemoveAllListeners();
    std::uint64_t self = 0;
    self = ev.addListener([&] {
        calls.push_back("once");
        // Must come before the nested invoke, or this listener would call itself without end.
        ev.removeListener(self);
        ev.invoke();  // nothing is left to run
    });
    ev.addListener([&] { calls.push_back("after"); });
    ev.invoke();
    // The nested invoke runs "after" once, then the outer one resumes and runs it again. Only
    // "once" was removed, so one listener remains.
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "after", "after"}));
    EXPECT_EQ(ev.listenerCount(), 1u);
    (void)a;
    (void)d;
}

// The persistent listener is added second yet runs first, so the order depends on the kind of
// listener before the order of registration.
TEST(EventTest, SceneBoundListenersRunFirstAndSurviveRemoveAll) {
    Event ev;
    std::vector<std::string> calls;
    ev.addListener([&] { calls.push_back("runtime"); });
    ev.addPersistentListener([&] { calls.push_back("scene"); });
    ev.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "runtime"}));

    ev.RemoveAllListeners();
    calls.clear();
    ev.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
    // listenerCount includes persistent listeners, so the one left is the same one that
    // persistentListenerCount reports.
    EXPECT_EQ(ev.listenerCount(), 1u);
    EXPECT_EQ(ev.persistentListenerCount(), 1u);
    // An empty callable is refused with id 0.
    EXPECT_EQ(ev.addListener(nullptr), 0u);
}

struct ClickCase {
    const char* name;
    bool parentActive;
    bool componentEnabled;
    bool interactable;
    bool fires;
};

// Each failing row switches off exactly one condition, so a failure points at the check concerned.
// The button's own object stays active throughout; only its parent is deactivated.
TEST(ButtonTest, FiresOnlyWhenInteractableEnabledAndActiveInHierarchy) {
    const std::vector<ClickCase> cases{
        {"ready", true, true, true, true},
        {"parent inactive", false, true, true, false},
        {"component disabled", true, false, true, false},
        {"not interactable", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = test::makeQuietEngine();
        Engine& e = *owner;
        GameObject& panel = e.createObject("Panel");
        auto* button = e.createObject("Ok", &panel).AddComponent<Button>();
        int clicks = 0;
        button->onClick.addListener([&] { ++clicks; });
        panel.SetActive(c.parentActive);
        button->setEnabled(c.componentEnabled);
        button->interactable = c.interactable;
        // click reports whether it fired, and the counter confirms that the listeners agree with
        // that answer.
        EXPECT_EQ(button->click(), c.fires);
        EXPECT_EQ(clicks, c.fires ? 1 : 0);
    }
}

TEST(ButtonTest, ListenersAddedOnEnableAndClearedOnDisableNeverPileUp) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    auto* button = e.createObject("NotNow").AddComponent<Button>();
    int scene = 0, runtime = 0, other = 0;
    button->onClick.addPersistentListener([&] { ++scene; });
    const std::uint64_t otherId = button->onClick.addListener([&] { ++other; });
    button->click();
    // Removed before the loop, as the first round's click would otherwise raise other to 2.
    button->onClick.removeListener(otherId);
    for (int round = 0; round < 3; ++round) {
        button->onClick.addListener([&] { ++runtime; });  // what a dialog does when shown
        button->click();
        button->onClick.RemoveAllListeners();  // and when hidden
    }
    button->click();
    // One click before the loop, three inside and one after make 5 for the persistent listener.
    // The runtime listener counts one per round; if listeners piled up, it would reach 1 + 2 + 3 =
    // 6.
    EXPECT_EQ(scene, 5);
    EXPECT_EQ(runtime, 3);
    EXPECT_EQ(other, 1);
}

struct RectCase {
    const char* path;
    Rect expected;
};

// The canvas is 720 by 1280 with y growing downwards. Corner's anchor point is (720, 1280), its
// centre (620, 1230), and half its size back gives the top left (520, 1180). Child starts from
// that corner: centre (530, 1200), top left (520, 1195).
TEST(RectTransformTest, NestedRectsResolveThroughAnchorsOffsetsAndScale) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    GameObject& canvas = e.createObject("C");
    canvas.AddComponent<Canvas>();
    placeRect(canvas, {0, 0}, {999, 999}, {10, 10});  // a root canvas is always the whole canvas
    GameObject& corner = e.createObject("Corner", &canvas);
    placeRect(corner, {1, 1}, {-100, -50}, {200, 100});
    placeRect(e.createObject("Child", &corner), {0, 0}, {10, 20}, {20, 10});
    // Leaf therefore resolves against Corner: centred on (620, 1230), its 50 by 50 rect starts at
    // (595, 1205).
    GameObject& group = e.createObject("Group", &corner);  // no rect of its own: skipped
    placeRect(e.createObject("Leaf", &group), {0.5f, 0.5f}, {0, 0}, {50, 50});
    GameObject& big = e.createObject("Big", &canvas);
    // Scale grows Big around its centre to 200 by 100, and also doubles the offsets and sizes
    // below it. Inner's anchor point is (300, 150), its offset (-20, 10) and its size 40 by 20,
    // which puts its top left at (260, 150).
    big.transform().setLocalScale({2, 2, 1});
    placeRect(big, {0, 0}, {200, 200}, {100, 50});
    placeRect(e.createObject("Inner", &big), {1, 0}, {-10, 5}, {20, 10});
    GameObject& loose = e.createObject("Loose");  // no canvas at all: relative to the whole canvas
    placeRect(e.createObject("Top", &loose), {0.5f, 0}, {0, 10}, {100, 20});

    const std::vector<RectCase> cases{
        {"C", kCanvasRect},
        {"C/Corner", {520, 1180, 200, 100}},
        {"C/Corner/Child", {520, 1195, 20, 10}},
        {"C/Corner/Group/Leaf", {595, 1205, 50, 50}},
        {"C/Big", {100, 150, 200, 100}},
        {"C/Big/Inner", {260, 150, 40, 20}},
        {"Loose/Top", {310, 0, 100, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* o = e.findByPath(c.path);
        ASSERT_NE(o, nullptr);
        const Rect r = o->GetComponent<RectTransform>()->canvasRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.w, c.expected.w);
        EXPECT_FLOAT_EQ(r.h, c.expected.h);
    }
    // Edges: left and top inside, right and bottom outside.
    const Rect child{520, 1195, 20, 10};
    EXPECT_TRUE(child.contains({520, 1195}));
    // Each of these two points breaks one edge only: x = 520 + 20 here, y = 1195 + 10 in the next,
    // with the other coordinate well inside.
    EXPECT_FALSE(child.contains({540, 1200}));
    EXPECT_FALSE(child.contains({530, 1205}));
}

// The canvas is fitted whole into the window, and a fillScreen rect also covers the bars, in
// canvas units. For 450 by 1000 the scale is 450 / 720 = 0.625, so the height is 1000 / 0.625 =
// 1600, and the extra 320 splits into 160 above and below.
TEST(RectTransformTest, AWholeScreenRectReachesTheWindowsEdgesAndItsChildrenAnchorThere) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    GameObject& canvas = e.createObject("C");
    canvas.AddComponent<Canvas>();
    GameObject& hud = e.createObject("Hud", &canvas);
    hud.AddComponent<RectTransform>()->fillScreen = true;
    auto* corner = e.createObject("Corner", &hud).AddComponent<RectTransform>();
    corner->anchor = {1, 1};
    // Half of the 100 by 100 size, so the right and bottom edges land exactly on the anchor point.
    corner->anchoredPosition = {-50, -50};
    corner->size = {100, 100};
    struct Case {
        int width, height;
        Rect screen;
    };
    const Case cases[] = {
        {720, 1280, kCanvasRect},                 // the canvas's own shape: no bars
        {450, 1000, {0, -160, 720, 1600}},        // a tall phone: bars above and below
        {1280, 720, {-777.7778f, 0, 2275.5557f, 1280}},  // landscape: bars left and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The same engine serves all the cases, so canvasRect has to notice a new window size
        // without a frame in between.
        e.screen().width = c.width;
        e.screen().height = c.height;
        const Rect r = hud.GetComponent<RectTransform>()->canvasRect();
        EXPECT_NEAR(r.x, c.screen.x, 1e-3);
        EXPECT_NEAR(r.y, c.screen.y, 1e-3);
        EXPECT_NEAR(r.w, c.screen.w, 1e-3);
        EXPECT_NEAR(r.h, c.screen.h, 1e-3);
        const Rect k = corner->canvasRect();
        EXPECT_NEAR(k.x + k.w, c.screen.x + c.screen.w, 1e-3) << "the corner sits at the screen's edge";
        EXPECT_NEAR(k.y + k.h, c.screen.y + c.screen.h, 1e-3);
    }
}

// A rect read once, then something changes under or above it: the next read places it anew.
struct RectChangeCase {
    const char* name;
    // Looks its objects up by path, because the engine it gets is built only when the case runs.
    std::function<void(Engine&)> change;
    Rect expected;  // the leaf's rect after the change
};

// Before a change, Panel's top left is (50, 50) and Leaf's centre (60, 70), giving (50, 60). No
// frame runs between the change and the second read, so neither cached placement nor a component
// awaiting destruction may still count.
TEST(RectTransformTest, ARectReadOnceFollowsWhatChangesAboveItAfterwards) {
    const std::vector<RectChangeCase> cases{
        {"the panel moved",
         [](Engine& e) {
             e.findByPath("Outer/C/Panel")->GetComponent<RectTransform>()->anchoredPosition = {250, 100};
         },
         {150, 60, 20, 20}},
        {"the panel scaled",
         [](Engine& e) {
             // Panel becomes 400 by 200 around (150, 100), with its top left at (-50, 0). Leaf's
             // offset doubles to (20, 40) and its size to 40 by 40.
             e.findByPath("Outer/C/Panel")->transform().setLocalScale({2, 2, 1});
         },
         {-50, 20, 40, 40}},
        {"the panel fills a tall screen",
         [](Engine& e) {
             e.screen().width = 450;
             e.screen().height = 1000;
             // Panel's own position and size stop counting: its rect becomes (0, -160, 720, 1600),
             // and Leaf is measured from that top left.
             e.findByPath("Outer/C/Panel")->GetComponent<RectTransform>()->fillScreen = true;
         },
         {0, -150, 20, 20}},
        {"the group took a rect of its own",
         [](Engine& e) {
             // Group, until now skipped, becomes Leaf's reference: centred on Panel's bottom right
             // (250, 150), it starts at (225, 125).
             auto* rt = e.findByPath("Outer/C/Panel/Group")->AddComponent<RectTransform>();
             rt->anchor = {1, 1};
             rt->size = {50, 50};
         },
         {225, 135, 20, 20}},
        {"the panel's rect is being destroyed",
         [](Engine& e) { e.Destroy(*e.findByPath("Outer/C/Panel")->GetComponent<RectTransform>()); },
         {0, 10, 20, 20}},
        {"the leaf moved to the other panel",
         [](Engine& e) { e.findByPath("Outer/C/Panel/Group/Leaf")->setParent(e.findByPath("Outer/C/Other"), false); },
         {570, 60, 20, 20}},
        {"the canvas is being destroyed: the outer rect places the panel",
         [](Engine& e) { e.Destroy(*e.findByPath("Outer/C")->GetComponent<Canvas>()); },
         {30, 50, 20, 20}},
        {"the leaf became a root canvas of its own",
         [](Engine& e) {
             GameObject& leaf = *e.findByPath("Outer/C/Panel/Group/Leaf");
             // With no parent and a canvas of its own, Leaf ignores the position and size it was
             // given.
             leaf.setParent(nullptr, false);
             leaf.AddComponent<Canvas>();
         },
         kCanvasRect},
    };
    for (const RectChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = test::makeQuietEngine();
        Engine& e = *owner;
        // A rect above the root canvas counts only once there is no canvas.
        GameObject& outer = e.createObject("Outer");
        placeRect(outer, {0, 0}, {30, 40}, {100, 100});
        GameObject& canvas = e.createObject("C", &outer);
        canvas.AddComponent<Canvas>();
        GameObject& panel = e.createObject("Panel", &canvas);
        placeRect(panel, {0, 0}, {150, 100}, {200, 100});
        placeRect(e.createObject("Other", &canvas), {1, 0}, {-100, 100}, {100, 100});
        GameObject& group = e.createObject("Group", &panel);
        const RectTransform* leaf = placeRect(e.createObject("Leaf", &group), {0, 0}, {10, 20}, {20, 20});

        // This first read matters beyond its value: it gives a cached placement the chance to go
        // stale before the change.
        EXPECT_EQ(leaf->canvasRect(), (Rect{50, 60, 20, 20})) << "before the change";
        c.change(e);
        const Rect r = leaf->canvasRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.w, c.expected.w);
        EXPECT_FLOAT_EQ(r.h, c.expected.h);
    }
}

}  // namespace
}  // namespace mr
