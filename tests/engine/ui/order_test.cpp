// The user interface's drawing order (by canvas sort order, then hierarchy order) and the hit test
// that follows it: the topmost element that catches clicks takes the click, and the Button that
// handles it is the nearest enabled one on it or above it.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOrder.h"

#include <gtest/gtest.h>

namespace mr::test {
namespace {

// Two root canvases; the second is created first but sorts above. Every element is a 100 px
// square around the canvas centre unless moved.
struct UiRig {
    Engine engine{EngineOptions{false}};
    GameObject& top = canvas("Top", 1);
    GameObject& base = canvas("Base", 0);
    GameObject& panel = element("Panel", base);
    GameObject& child = element("Child", panel);
    GameObject& sibling = element("Sibling", base);
    GameObject& badge = element("Badge", top);

    GameObject& canvas(const char* name, int sortOrder) {
        GameObject& o = engine.createObject(name);
        o.AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    GameObject& element(const char* name, GameObject& parent) {
        GameObject& o = engine.createObject(name, &parent);
        o.AddComponent<RectTransform>();
        return o;
    }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const UiElement& e : uiDrawOrder(engine)) names.push_back(e.object->path());
        return names;
    }
    UiHit hitAtCentre() const {
        return uiHitTest(engine, panel.GetComponent<RectTransform>()->canvasRect().centre());
    }
};

TEST(UiOrder, DrawsBySortOrderThenParentBeforeChildrenInSiblingOrder) {
    UiRig ui;
    EXPECT_EQ(ui.order(), (std::vector<std::string>{"Base/Panel", "Base/Panel/Child", "Base/Sibling", "Top/Badge"}));
    ui.top.GetComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(ui.order(), (std::vector<std::string>{"Top/Badge", "Base/Panel", "Base/Panel/Child", "Base/Sibling"}));
    ui.panel.SetActive(false);
    EXPECT_EQ(ui.order(), (std::vector<std::string>{"Top/Badge", "Base/Sibling"})) << "inactive subtrees are not drawn";
}

TEST(UiOrder, ANestedCanvasSortsItsOwnSubtree) {
    UiRig ui;
    ui.panel.AddComponent<Canvas>()->sortOrder = 5;
    EXPECT_EQ(ui.order(), (std::vector<std::string>{"Base/Sibling", "Top/Badge", "Base/Panel", "Base/Panel/Child"}));
}

struct HitCase {
    const char* name;
    std::function<void(UiRig&)> arrange;
    const char* target;  // path of the hit object, "" for none
    const char* button;  // path of the handling button's object, "" for none
};

class UiHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(UiHitTest, TheTopmostCatcherTakesTheClick) {
    UiRig ui;
    GetParam().arrange(ui);
    const UiHit hit = ui.hitAtCentre();
    EXPECT_EQ(hit.target ? hit.target->path() : "", GetParam().target);
    EXPECT_EQ(hit.button ? hit.button->gameObject().path() : "", GetParam().button);
}

const HitCase kHitCases[] = {
    {"NothingCatchesClicks", [](UiRig&) {}, "", ""},
    {"AnImageCatchesWithoutAButton", [](UiRig& ui) { ui.panel.AddComponent<Image>(); }, "Base/Panel", ""},
    {"AButtonAboveTheImageHandlesIt",
     [](UiRig& ui) {
         ui.panel.AddComponent<Button>();
         ui.child.AddComponent<Image>();
     },
     "Base/Panel/Child", "Base/Panel"},
    {"TheHigherCanvasIsOnTop",
     [](UiRig& ui) {
         ui.panel.AddComponent<Button>();
         ui.badge.AddComponent<Button>();
     },
     "Top/Badge", "Top/Badge"},
    {"ANonTargetImageLetsTheClickThrough",
     [](UiRig& ui) {
         ui.panel.AddComponent<Button>();
         ui.badge.AddComponent<Image>()->raycastTarget = false;
     },
     "Base/Panel", "Base/Panel"},
    {"ADisabledButtonNeitherCatchesNorHandles",
     [](UiRig& ui) {
         ui.panel.AddComponent<Button>();
         ui.child.AddComponent<Image>();
         ui.panel.GetComponent<Button>()->setEnabled(false);
     },
     "Base/Panel/Child", ""},
    {"AnElementMovedAwayIsMissed",
     [](UiRig& ui) {
         ui.badge.AddComponent<Button>();
         ui.badge.GetComponent<RectTransform>()->anchoredPosition = {500, 0};
     },
     "", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, UiHitTest, ::testing::ValuesIn(kHitCases),
                         [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mr::test
