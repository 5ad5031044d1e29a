// The loader: a bar that fills on real frame time toward 1.1 and opens its scene once the fill
// reaches 0.9 (in double precision); ordinary loaders start from empty each time they are shown,
// the first-scene loader keeps the fill its scene gives it and starts the services layer.
#include "engine/ui/Image.h"
#include "screens/loading/Loading.h"
#include "tests/screens/ScreenRig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace mr::screens {
namespace {

using nlohmann::json;
using test::ScreenRig;

// The defaults describe an ordinary loader with an empty bar, shown from the start, so a test
// names only what differs. At speed 2 a frame of 1/60 s closes 2/60 of the gap that is left to
// 1.1.
struct LoaderSetup {
    bool first = false;     // isInilizationofads
    double fill = 0.0;      // the bar's fill in the scene
    double speed = 2.0;
    // When false, the scene opens with the panel hidden and the test itself causes the first
    // enabling.
    bool shown = true;      // the panel is active when the scene opens
};

std::string loaderScene(const LoaderSetup& s) {
    // SceneIndex 1 is the position of "Next" in LoaderRig's scene list, so the two must change
    // together. The bar is named by its path from the scene's root.
    json loader = {{"type", "Loading"},
                   {"fields",
                    {{"SceneIndex", 1}, {"fillbar", "Panel/Bar"}, {"speed", s.speed}, {"isInilizationofads", s.first}}}};
    json scene = {{"objects",
                   json::array({{{"name", "Panel"},
                                 {"active", s.shown},
                                 {"components", json::array({loader})},
                                 {"children", json::array({{{"name", "Bar"},
                                                            {"components", json::array({{{"type", "Image"},
                                                                                         {"fields", {{"fillAmount", s.fill}}}}})}}})}}})}};
    return scene.dump();
}

const char* const kNextScene = R"({"objects": [{"name": "Arrived"}]})";

struct LoaderRig : ScreenRig {
    // The order matters: the rig opens scene 0, "Start", and the loader's SceneIndex of 1 leads to
    // "Next".
    explicit LoaderRig(const LoaderSetup& s) : ScreenRig({{"Start", loaderScene(s)}, {"Next", kNextScene}}) {}
    Loading& loader() { return get<Loading>("Panel"); }
    Image& bar() { return get<Image>("Panel/Bar"); }
    // Frames until the next scene is active (0 if it never is within `limit` frames).
    int framesToNextScene(int limit = 600) {
        // Counting starts at 1, so the result is the number of steps taken and 0 is left free to
        // mean that the scene never changed.
        for (int i = 1; i <= limit; ++i) {
            step();
            if (sceneName() == "Next") return i;
        }
        return 0;
    }
};

TEST(Loading, AnEmptyBarAtSpeedTwoLoadsAfterAboutFiftyOneFrames) {
    LoaderRig rig({});
    EXPECT_FLOAT_EQ(rig.bar().fillAmount(), 0.0f);
    const int frames = rig.framesToNextScene();
    // 1.1 * (1 - (1 - 2/60)^n) >= 0.9 first holds at n = 51; the scene change lands at that frame's end.
    EXPECT_EQ(frames, 51);
}

TEST(Loading, FillsAtTheSamePaceWhileTheTimeScaleIsZero) {
    LoaderRig rig({});
    // If the fill used scaled time it would stand still here and the count would come back as 0.
    rig.engine().time().setTimeScale(0.0f);
    EXPECT_EQ(rig.framesToNextScene(), 51);
}

TEST(Loading, OneFrameOfHalfASecondAtSpeedTwoFillsAndLoadsAtOnce) {
    LoaderRig rig({});
    // Half a second at speed 2 gives a factor of 1, so a single step covers the whole gap to 1.1
    // and passes 0.9.
    rig.engine().frame(0.5);
    EXPECT_EQ(rig.sceneName(), "Next");
}

TEST(Loading, TheSinglePrecisionNinetyHundredthsIsStillBelowTheThreshold) {
    // With speed 0 the bar stays exactly where the test puts it, so only the comparison with 0.9
    // is under test. Compared in single precision, 0.9f would count as having reached the
    // threshold.
    LoaderRig rig({.speed = 0.0});
    rig.bar().setFillAmount(0.9f);  // 0.89999997...
    rig.step(5);
    EXPECT_FALSE(rig.loader().is_fill) << "a speed of 0 leaves the bar where it is";
    EXPECT_EQ(rig.sceneName(), "Start");
    rig.loader().speed = 2.0f;
    // The step adds 2/60 of the remaining 0.2, about 0.007, which is enough to take the bar from
    // 0.9f past the threshold.
    rig.step();
    EXPECT_EQ(rig.sceneName(), "Next") << "the next real step passes 0.9";
}

TEST(Loading, AnOrdinaryLoaderShownAgainStartsFromEmptyAndLoadsAgain) {
    // The fill of 0.7 is there to be discarded: if it survived the showing, the first check would
    // read 0.7 instead of 0.
    LoaderRig rig({.fill = 0.7, .shown = false});
    rig.object("Panel").SetActive(true);
    EXPECT_FLOAT_EQ(rig.bar().fillAmount(), 0.0f) << "a shown loader starts from empty whatever the scene's fill";
    // Twenty frames bring the bar to about 1.1 * (1 - (58/60)^20) = 0.54, clearly filled but short
    // of 0.9, so the panel is hidden in the middle of a run.
    rig.step(20);
    const float partway = rig.bar().fillAmount();
    EXPECT_GT(partway, 0.3f);
    rig.object("Panel").SetActive(false);
    rig.object("Panel").SetActive(true);
    EXPECT_FLOAT_EQ(rig.bar().fillAmount(), 0.0f);
    EXPECT_FALSE(rig.loader().is_fill);
    // The full 51 frames are needed again, which shows that no progress of the interrupted run was
    // kept.
    EXPECT_EQ(rig.framesToNextScene(), 51);
}

TEST(Loading, TheFirstSceneLoaderKeepsItsSceneFillAndAFullBarLoadsOnTheFirstFrame) {
    struct Case {
        double fill;
        int frames;
    };
    // A frame count of 0 stands for "strictly between 1 and 51". From 0.6 the gap to 1.1 has to
    // shrink from 0.5 to 0.2, which takes about 28 steps, while 1.0 is past the threshold already.
    for (const Case c : {Case{1.0, 1}, Case{0.0, 51}, Case{0.6, 0}}) {
        SCOPED_TRACE(c.fill);
        LoaderRig rig({.first = true, .fill = c.fill});
        EXPECT_FLOAT_EQ(rig.bar().fillAmount(), static_cast<float>(c.fill));
        const int frames = rig.framesToNextScene();
        if (c.frames > 0) {
            EXPECT_EQ(frames, c.frames);
        } else {
            EXPECT_GT(frames, 1);
            EXPECT_LT(frames, 51);
        }
    }
}

TEST(Loading, TheFirstSceneLoaderStartsTheServicesOnceTwoTenthsOfASecondAfterEachEnabling) {
    // Speed 0 keeps the bar from filling, so the scene stays open while the delayed call is
    // watched.
    LoaderRig rig({.first = true, .speed = 0.0});
    Loading& loader = rig.loader();
    EXPECT_TRUE(loader.IsInvoking("Inilization"));
    // The two advances stop at 0.15 s and 0.25 s, on either side of the 0.2 s delay.
    rig.advance(0.15);
    EXPECT_TRUE(loader.IsInvoking("Inilization"));
    rig.advance(0.1);
    EXPECT_FALSE(loader.IsInvoking("Inilization")) << "ran at 0.2 s (there is no services facade yet: skipped)";
    rig.object("Panel").SetActive(false);
    rig.object("Panel").SetActive(true);
    EXPECT_TRUE(loader.IsInvoking("Inilization")) << "each enabling schedules it again";
    EXPECT_TRUE(rig.errors().empty());
}

TEST(Loading, ABarThatIsGoneIsReportedOnceAndNothingLoads) {
    LoaderRig rig({});
    rig.loader().fillbar.reset();
    // 120 frames are more than twice what a working bar needs, and the single error expected below
    // shows that the report is not repeated each frame.
    rig.step(120);
    EXPECT_EQ(rig.sceneName(), "Start");
    ASSERT_EQ(rig.errors().size(), 1u);
    EXPECT_NE(rig.errors()[0].find("'fillbar'"), std::string::npos) << rig.errors()[0];
}

TEST(Loading, AnUnknownSceneIndexIsReported) {
    LoaderRig rig({});
    // The rig has only scenes 0 and 1. The bar still fills and is_fill is set, but the failed
    // change leaves "Start" active.
    rig.loader().SceneIndex = 7;
    rig.step(60);
    EXPECT_TRUE(rig.loader().is_fill);
    EXPECT_EQ(rig.sceneName(), "Start");
    EXPECT_TRUE(rig.logged("no scene with build index 7"));
}

TEST(Loading, ASceneWithoutTheBarIsRefusedNamingFileObjectAndField) {
    const std::string error = test::loadError(R"({"objects": [{"name": "Panel", "components": [
        {"type": "Loading", "fields": {"SceneIndex": 1}}]}]})");
    EXPECT_NE(error.find("Probe.json"), std::string::npos) << error;
    EXPECT_NE(error.find("object 'Panel'"), std::string::npos) << error;
    EXPECT_NE(error.find("Loading.fillbar"), std::string::npos) << error;
}

}  // namespace
}  // namespace mr::screens
