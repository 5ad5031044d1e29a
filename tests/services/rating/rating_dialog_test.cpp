// The rating dialog as the game ships it (the services object's dialog prefab): which variant a
// screen orientation shows, the stars and the button's two states, the listeners it adds and
// removes at run time, and that it is modal over the game.
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/rating/RateUSManager.h"
#include "tests/services/ServicesRig.h"

#include <gtest/gtest.h>

namespace mr::services {
namespace {

using test::ServicesRig;

// A game screen with one full-screen button beneath the services object and its dialog.
const char* kGameWithDialog = R"({"objects": [
  {"name": "GameCanvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Behind", "components": [
      {"type": "RectTransform", "fields": {"size": [720, 1280]}},
      {"type": "Image"},
      {"type": "Button", "bindings": {"onClick": [{"target": "Marker", "setActive": true}]}}]}]},
  {"name": "Marker", "active": false},
  {"prefab": "services/Services"}
]})";

const std::string kDialog = "Services/RateUsDialog";
const std::string kPortrait = kDialog + "/PortraitDialog";
const std::string kLandscape = kDialog + "/LandscapeDialog";

// Loads the game screen with the dialog still closed; tests show it through open().
struct RatingDialog : ::testing::Test {
    ServicesRig rig{{{"Game", kGameWithDialog}}};

    // The orientation is set before the dialog is activated, because showing it is what picks the
    // variant. The step afterwards lets the frame finish before anything is read or clicked.
    void open(ScreenOrientation o = ScreenOrientation::Portrait) {
        rig.engine().screen().orientation = o;
        rig.object(kDialog).SetActive(true);
        rig.step();
    }
    // Stars are numbered from 1 to 5: star(2) gives
    // "Services/RateUsDialog/PortraitDialog/Panel/Star2".
    std::string star(int k, const std::string& variant = kPortrait) const { return variant + "/Panel/Star" + std::to_string(k); }
    // Counts the active Filled children. The count does not say which stars are lit, so a test
    // that cares must look at them one by one.
    int litStars(const std::string& variant = kPortrait) const {
        int n = 0;
        for (int k = 1; k <= 5; ++k) n += rig.active(star(k, variant) + "/Filled") ? 1 : 0;
        return n;
    }
    // Returns a reference into the Text component, so a call made after a click reads the current
    // text and not an earlier copy.
    const std::string& label(const std::string& variant = kPortrait) const {
        return rig.get<Text>(variant + "/Panel/NotNowButton/Label").text;
    }
    RateUSManager& manager(const std::string& variant = kPortrait) const { return rig.get<RateUSManager>(variant); }
};

TEST_F(RatingDialog, TheScreenOrientationPicksTheVariant) {
    struct Case {
        ScreenOrientation orientation;
        bool portrait;
    };
    // The two portrait orientations pick the portrait variant, and the other values, AutoRotation
    // among them, pick the landscape one.
    for (const Case c : {Case{ScreenOrientation::Portrait, true}, Case{ScreenOrientation::PortraitUpsideDown, true},
                         Case{ScreenOrientation::LandscapeLeft, false}, Case{ScreenOrientation::LandscapeRight, false},
                         Case{ScreenOrientation::AutoRotation, false}}) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        // Both variants are switched off first, so an active one can only come from this case and
        // not be left over from the previous one.
        rig.object(kPortrait).SetActive(false);
        rig.object(kLandscape).SetActive(false);
        open(c.orientation);
        EXPECT_EQ(rig.active(kPortrait), c.portrait);
        EXPECT_EQ(rig.active(kLandscape), !c.portrait);
        // Closed again so that the next case goes from hidden to shown, which is when the variant
        // is picked.
        rig.object(kDialog).SetActive(false);
    }
}

TEST_F(RatingDialog, StarsLightUpToTheLastTapAndTheButtonTurnsToSubmit) {
    open();
    EXPECT_EQ(litStars(), 0);
    EXPECT_EQ(label(), "Not Now");

    ASSERT_TRUE(rig.click(star(5)));
    EXPECT_EQ(litStars(), 5);
    EXPECT_EQ(label(), "Submit");

    ASSERT_TRUE(rig.click(star(2)));  // a lower star unlights the higher ones
    EXPECT_EQ(litStars(), 2);
    // Two lit stars could be any two; these checks show that they are the first and the second.
    EXPECT_TRUE(rig.active(star(1) + "/Filled"));
    EXPECT_TRUE(rig.active(star(2) + "/Filled"));
    EXPECT_EQ(manager().stars(), 2);
}

// The lit stars and the label belong to one showing of the dialog, while the manager's star count
// outlives it.
TEST_F(RatingDialog, ClosingHidesItAndReopeningStartsAfreshButKeepsTheLastChoice) {
    open();
    ASSERT_TRUE(rig.click(star(3)));
    // After a star was tapped this is the Submit button: the object keeps its name and only the
    // label changes.
    ASSERT_TRUE(rig.click(kPortrait + "/Panel/NotNowButton"));
    // activeSelf is the object's own flag, so this shows that the variant was switched off itself
    // and not merely hidden along with the dialog.
    EXPECT_FALSE(rig.object(kPortrait).activeSelf());
    EXPECT_FALSE(rig.object(kDialog).activeSelf());

    open();
    EXPECT_EQ(litStars(), 0);
    EXPECT_EQ(label(), "Not Now");
    // No star is lit, yet the count is still the 3 of the previous showing, so it must not be
    // taken as a choice made in this one.
    EXPECT_EQ(manager().stars(), 3);
}

TEST_F(RatingDialog, ItsListenersLiveOnlyWhileItIsShown) {
    Button& notNow = rig.get<Button>(kPortrait + "/Panel/NotNowButton");
    Button& firstStar = rig.get<Button>(star(1));
    // A persistent listener stands beside the ones the dialog adds at run time, to show that
    // closing removes just its own.
    notNow.onClick.addPersistentListener([] {});  // as a scene binding would be
    EXPECT_EQ(notNow.onClick.listenerCount(), 1u);
    EXPECT_EQ(firstStar.onClick.listenerCount(), 0u);

    open();
    // The persistent listener plus the dialog's own make 2; the star has the dialog's listener
    // alone.
    EXPECT_EQ(notNow.onClick.listenerCount(), 2u);
    EXPECT_EQ(firstStar.onClick.listenerCount(), 1u);

    // Hidden by switching off the dialog object directly, without the button, so the clean-up must
    // not depend on a click.
    rig.object(kDialog).SetActive(false);
    EXPECT_EQ(notNow.onClick.listenerCount(), 1u);
    EXPECT_EQ(notNow.onClick.persistentListenerCount(), 1u);
    EXPECT_EQ(firstStar.onClick.listenerCount(), 0u);

    open();  // shown again: one listener each, not two
    EXPECT_EQ(notNow.onClick.listenerCount(), 2u);
    EXPECT_EQ(firstStar.onClick.listenerCount(), 1u);
}

TEST_F(RatingDialog, IsModalOverTheGame) {
    Input& input = *rig.engine().findModule<Input>();
    auto centreOf = [&](const std::string& path) { return rig.get<RectTransform>(path).canvasRect().centre(); };

    // The point lies on the full-screen button and beside the panel. The Marker it switches on
    // proves that this click does reach the game, without which the checks below would show
    // nothing.
    input.queueClick({20.0f, 20.0f});  // without the dialog the game takes the click
    rig.step();
    ASSERT_TRUE(rig.active("Marker"));
    // Reset, so that a Marker seen active later can only come from a click that got through the
    // dialog.
    rig.object("Marker").SetActive(false);

    for (const auto o : {ScreenOrientation::Portrait, ScreenOrientation::LandscapeLeft}) {
        const std::string variant = o == ScreenOrientation::Portrait ? kPortrait : kLandscape;
        open(o);
        input.queueClick({20.0f, 20.0f});                      // beside the panel
        input.queueClick(centreOf(variant + "/Panel/Title"));  // on the panel, off its controls
        input.queueClick(centreOf(star(4, variant)));
        // One step handles the three queued clicks.
        rig.step();
        EXPECT_FALSE(rig.active("Marker"));
        // The click on star 4 lights four stars, so the dialog did take input while the two clicks
        // before it were kept from the game.
        EXPECT_EQ(litStars(variant), 4);
        rig.object(kDialog).SetActive(false);
    }
}

TEST_F(RatingDialog, DecliningRecordsNothing) {
    open();
    ASSERT_TRUE(rig.click(kPortrait + "/Panel/NotNowButton"));
    EXPECT_FALSE(rig.active(kDialog));
    // The key must be absent altogether; a stored 0 would fail here as well.
    EXPECT_FALSE(rig.engine().prefs().HasKey("userhasreviewed"));
}

}  // namespace
}  // namespace mr::services
