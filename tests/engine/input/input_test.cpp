// Input: what game code sees in each frame's Update after keys, buttons and axes were fed
// between frames, and which button a click at a canvas point reaches.
#include "engine/core/Engine.h"
#include "tests/support/Spy.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mr {
namespace {

// Records, in each Update, what a test mover would read.
class InputProbe : public Behaviour {
public:
    // What one Update read. The defaulted comparison lets the test check the whole run of frames
    // with a single EXPECT_EQ.
    struct Seen {
        bool shiftDown, shiftHeld, shiftUp, jumpDown, jump;
        float horizontal;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // Runs inside Engine::frame, so each frame appends one entry. The reads are in the order of
    // the members of Seen, since the braces fill them by position.
    void Update() override {
        const Input& in = *engine().findModule<Input>();
        seen.push_back({in.GetKeyDown("LeftShift"), in.GetKey("LeftShift"), in.GetKeyUp("LeftShift"),
                        in.GetButtonDown("Jump"), in.GetButton("Jump"), in.GetAxis("Horizontal")});
    }
};

// Input is fed between calls to frame(), and the probe notes what that frame saw. Down and up
// marks last for one frame, while the held state lasts until the release.
TEST(InputTest, WentDownHoldsForExactlyTheFrameAfterThePress) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    Input& in = *e.findModule<Input>();
    auto* probe = e.createObject("Mover").AddComponent<InputProbe>();
    using Seen = InputProbe::Seen;

    e.frame(0.02);                 // nothing pressed
    in.pressKey("LeftShift");      // between frames
    in.pressKey("LeftShift");      // key repeat: no second press
    e.frame(0.02);
    e.frame(0.02);                 // still held, no longer "down"
    in.releaseKey("LeftShift");
    e.frame(0.02);
    // Press and release fall in the same gap, so the next frame sees down and up both true and
    // held false: the fifth expected row.
    in.pressKey("LeftShift");      // a tap shorter than a frame still counts once
    in.releaseKey("LeftShift");
    e.frame(0.02);
    in.pressButton("Jump");
    e.frame(0.02);
    in.releaseButton("Jump");
    // The button is let go but its key goes down in the same gap, so Jump stays held. The key's
    // press counts as a new one: the seventh row has jumpDown true again, and the eighth only the
    // held state.
    in.pressKey("Space");          // the Jump button's key
    e.frame(0.02);
    e.frame(0.02);

    // One row for each frame() call above, in order, starting with the frame before any press.
    const std::vector<Seen> expected{
        {false, false, false, false, false, 0},
        {true, true, false, false, false, 0},
        {false, true, false, false, false, 0},
        {false, false, true, false, false, 0},
        {true, false, true, false, false, 0},
        {false, false, false, true, true, 0},
        {false, false, false, true, true, 0},
        {false, false, false, false, true, 0},
    };
    EXPECT_EQ(probe->seen, expected);
}

// A held key adds 1 or -1 to the set value, and the result stays within -1 to 1: 0.5 with D would
// be 1.5 and reads as 1, while -0.25 with RightArrow reads as 0.75. NaN reads as 0.
TEST(InputTest, AxesAreClampedCombineWithKeysAndApplyFromTheNextFrame) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    Input& in = *e.findModule<Input>();
    struct AxisCase {
        float set;
        const char* key;  // held as well, or null
        float expected;
    };
    const std::vector<AxisCase> cases{{0.5f, nullptr, 0.5f},  {3.0f, nullptr, 1.0f},   {-7.0f, nullptr, -1.0f},
                                      {NAN, nullptr, 0.0f},   {0.0f, "D", 1.0f},       {0.0f, "LeftArrow", -1.0f},
                                      {0.5f, "D", 1.0f},      {-0.25f, "RightArrow", 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Lets go of the key of the row before. With D still down, the LeftArrow row would add up
        // to 0 instead of -1.
        in.releaseAll();
        in.setAxis("Horizontal", c.set);
        if (c.key) in.pressKey(c.key);
        e.frame(0.02);
        EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), c.expected);
        EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0.0f);
    }
    in.setAxis("Vertical", -0.5f);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0.0f);  // not before the next frame
    e.frame(0.02);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -0.5f);

    // An unknown name reads as nothing and is reported once.
    const std::size_t from = e.log().next();
    // Three calls name the unknown key, two reads and a press, yet only one line may appear from
    // the mark taken above. Earlier log lines do not count.
    EXPECT_FALSE(in.GetKey("Hyper"));
    EXPECT_FALSE(in.GetKeyDown("Hyper"));
    in.pressKey("Hyper");
    EXPECT_EQ(e.log().since(from).size(), 1u);
    EXPECT_TRUE(e.log().contains("Input: unknown key 'Hyper'", from));
}

// Two canvases: "Overlay" (sort order 1, loaded first) and "Main" (sort order 0).
class ClickTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, whatever this list says, so owner_
    // and e_ must stay declared above in_.
    ClickTest() : in_(*e_.findModule<Input>()) {
        GameObject& overlay = e_.createObject("Overlay");
        overlay.AddComponent<Canvas>()->sortOrder = 1;
        button(e_.createObject("Ok", &overlay), {360, 640}, {200, 100});

        GameObject& main = e_.createObject("Main");
        main.AddComponent<Canvas>();
        // Shares its centre with Ok on the other canvas, so a click at (360, 640) shows which
        // canvas is asked first.
        button(e_.createObject("Under", &main), {360, 640}, {100, 100});
        button(e_.createObject("Back", &main), {200, 200}, {300, 300});  // 50..350
        GameObject& front = e_.createObject("Front", &main);
        button(front, {300, 300}, {200, 200});  // 200..400, drawn above Back
        // Covers 275 to 325 both ways, in the middle of Front. It has an image but no button of
        // its own, so a click on it has to find the button on its parent.
        GameObject& icon = e_.createObject("Icon", &front);
        rect(icon, {0.5f, 0.5f}, {0, 0}, {50, 50});
        icon.AddComponent<Image>();
        GameObject& shade = e_.createObject("Shade", &main);  // a full-screen dimmer, last on Main
        rect(shade, {0.5f, 0.5f}, {0, 0}, {720, 1280});
        shade.AddComponent<Image>();
        // Starts hidden, since it would block every button on Main. The cases that need it switch
        // it on.
        shade.SetActive(false);
    }

    static void rect(GameObject& o, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        auto* rt = o.AddComponent<RectTransform>();
        rt->anchor = anchor;
        rt->anchoredPosition = pos;
        rt->size = size;
    }
    // With a zero anchor the centre is measured from the parent's corner, not its middle. The
    // listener keeps a reference to the object and asks for its path only when clicked, so the
    // object must live as long as its button can fire.
    void button(GameObject& o, glm::vec2 centre, glm::vec2 size) {
        rect(o, {0, 0}, centre, size);
        o.AddComponent<Button>()->onClick.addListener([this, &o] { fired_.push_back(o.path()); });
    }

    std::unique_ptr<Engine> owner_ = test::makeQuietEngine();
    Engine& e_ = *owner_;
    Input& in_;
    std::vector<std::string> fired_;
};

// A null setup leaves the layout as built. An empty expected value means that no button may
// receive the click.
struct ClickCase {
    const char* name;
    std::function<void(Engine&)> setup;
    glm::vec2 point;
    std::optional<std::string> expected;
};

// All cases share one engine and one layout, so each pass first undoes what an earlier setup may
// have changed, then applies its own setup, queues one click and runs one frame.
TEST_F(ClickTest, TheTopmostElementAtThePointTakesTheClick) {
    // Returns a function that looks the button up when it is called, not when the table is built.
    // The local name hides the fixture's button() in this test.
    auto button = [](const char* path) { return [path](Engine& e) { return e.findByPath(path)->GetComponent<Button>(); }; };
    const std::vector<ClickCase> cases{
        {"later sibling is on top", nullptr, {250, 250}, "Main/Front"},
        {"a child image passes the click to its button", nullptr, {300, 300}, "Main/Front"},
        {"only the lower button there", nullptr, {100, 100}, "Main/Back"},
        {"inactive button is skipped", [](Engine& e) { e.findByPath("Main/Front")->SetActive(false); }, {250, 250},
         "Main/Back"},
        {"disabled button component is skipped", [=](Engine& e) { button("Main/Front")(e)->setEnabled(false); },
         {250, 250}, "Main/Back"},
        {"non-interactable button swallows the click", [=](Engine& e) { button("Main/Front")(e)->interactable = false; },
         {250, 250}, std::nullopt},
        {"higher canvas sort order wins over load order", nullptr, {360, 640}, "Overlay/Ok"},
        {"an image on top blocks what lies beneath", [](Engine& e) { e.findByPath("Main/Shade")->SetActive(true); },
         {100, 100}, std::nullopt},
        {"but not a canvas sorted above it", [](Engine& e) { e.findByPath("Main/Shade")->SetActive(true); }, {360, 640},
         "Overlay/Ok"},
        {"empty space", nullptr, {700, 1200}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restore the layout.
        e_.findByPath("Main/Front")->SetActive(true);
        // The lookup has to find inactive objects too: the shade is normally inactive here, and
        // Front is after the case that switches it off.
        e_.findByPath("Main/Shade")->SetActive(false);
        button("Main/Front")(e_)->setEnabled(true);
        button("Main/Front")(e_)->interactable = true;
        fired_.clear();
        if (c.setup) c.setup(e_);

        in_.queueClick(c.point);
        EXPECT_TRUE(fired_.empty());  // delivered in the next frame, not at once
        e_.frame(0.02);
        // A click that reaches no button must also clear the last path: the non-interactable case
        // follows one that hit Main/Back and expects nothing.
        EXPECT_EQ(in_.lastClickedPath(), c.expected);
        if (c.expected) {
            // Comparing the whole list also proves that the button fired once and that no button
            // beneath it fired as well.
            EXPECT_EQ(fired_, std::vector<std::string>{*c.expected});
        } else {
            EXPECT_TRUE(fired_.empty());
        }
    }
}

}  // namespace
}  // namespace mr
