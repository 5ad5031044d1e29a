// The ads test harness as it ships (assets/scenes/SampleSceneForAds.json and
// IconAdsSampleScene.json): every button reaches its facade operation, the callbacks it hands the
// facade report in the layer's log, the log view follows the layer's lines, and the scene's own
// services object acts only when the run started in the harness.
#include "engine/ui/Text.h"
#include "services/harness/AdCallingSampleScript.h"
#include "services/VornUtility.h"
#include "tests/services/PortSpies.h"
#include "tests/services/ServicesRig.h"

#include <gtest/gtest.h>

namespace mr::services {
namespace {

using test::gameScenes;
using test::ServicesRig;
using test::SpyRecord;

// Ends in a slash so that a button name can be appended: kButtons + "initAds" gives
// "HarnessCanvas/initAds".
const std::string kButtons = "HarnessCanvas/";

// Starts a run in the harness scene with the port spies in place of real ad and review managers,
// so a test can see what the facade asked of them and run the callbacks it handed over.
struct Harness : ::testing::Test {
    // SampleSceneForAds is scene 0, so it is the one loaded at once. The icon scene has to be
    // listed as well, or the button that leads to it would have nothing to load.
    ServicesRig rig{gameScenes({"SampleSceneForAds", "IconAdsSampleScene"}, true)};

    Harness() { rig.step(); }
    VornUtility& facade() { return *VornUtility::Instance(rig.engine()); }
    template <class Spy>
    SpyRecord& record() {
        // Looked up on each call and not kept, because a scene load brings another Spies object
        // with fresh records.
        return rig.get<Spy>("Spies").record;
    }
    std::vector<SpyRecord*> records() {
        return {&record<test::SpyBanners>(), &record<test::SpyInterestitials>(), &record<test::SpyRewardedVideo>(),
                &record<test::SpyRewardedInterestitial>(), &record<test::SpyReview>()};
    }
    // Joins the records spy by spy in the order of records(), so the result shows call order
    // within one manager but not between two managers.
    std::vector<std::string> allCalls() {
        std::vector<std::string> out;
        for (SpyRecord* r : records()) out.insert(out.end(), r->calls.begin(), r->calls.end());
        return out;
    }
    std::vector<std::function<void()>> allCallbacks() {
        std::vector<std::function<void()>> out;
        for (SpyRecord* r : records()) out.insert(out.end(), r->callbacks.begin(), r->callbacks.end());
        return out;
    }
    // Replaces the records in place, dropping calls and callbacks together, so that a row sees
    // what its own click caused and nothing from the row before.
    void forget() {
        for (SpyRecord* r : records()) *r = {};
    }
};

// Clicks the buttons one after another in a single run and checks the manager calls, the log, the
// callbacks and the scene that follows.
TEST_F(Harness, EveryButtonReachesItsFacadeOperation) {
    struct Row {
        std::string button;
        std::vector<std::string> calls;          // what the managers were asked
        std::vector<std::string> lines;          // layer log lines written by the click
        std::vector<std::string> callbackLines;  // written when the handed callbacks run, in order
        std::string sceneAfter;                  // the scene a few frames later ("" = a reload)
    };
    // The rows share one rig, so a row starts in the scene the previous one left. showIconAdScene
    // must stay last because it leaves the harness, and the other buttons are found there.
    const std::vector<Row> rows = {
        {"initAds", {}, {"SDK VERSION: v5.7_Single_Id"}, {}, "SampleSceneForAds"},
        {"showBanner", {"ShowBanner 320x50 at 0"}, {}, {}, "SampleSceneForAds"},
        {"showAdaptive", {}, {}, {}, "SampleSceneForAds"},
        {"hideBanner", {"hideBanner"}, {}, {}, "SampleSceneForAds"},
        {"showBigBanner", {"showBigBanner at 5"}, {}, {}, "SampleSceneForAds"},
        {"hideBigBanner", {"hideBigBanner"}, {}, {}, "SampleSceneForAds"},
        {"showInter", {"ShowInterestitial"}, {}, {"Vorn: InterAd has been closed....."}, "SampleSceneForAds"},
        {"showRewardedAd", {"showRewardedVideoAds"}, {}, {"Vorn: Rewarded Video Complete..User Shal be rewarded."}, "SampleSceneForAds"},
        {"showRewardedInterestitial",
         {"showRewardedIntertitial"},
         {},
         {"Vorn: Rewarded Inter Complete..User Shal be rewarded.",
          "Vorn: Rewarded Inter NOT Complete..User closed rewarded Ad before complete.", "Vorn: Rewarded Inter Failed to Show."},
         "SampleSceneForAds"},
        {"showRateUS", {}, {"Vorn: Review System is Enabled. Starting Review Logic."}, {}, "SampleSceneForAds"},
        {"changeScene", {}, {"Vorn: Changing Scene...."}, {}, ""},
        {"backtoMainScene", {}, {}, {}, ""},
        {"showIconAdScene", {}, {}, {}, "IconAdsSampleScene"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        const std::size_t mark = rig.logMark();
        // A reload keeps the scene name, so the handle taken before the click is what tells a
        // scene loaded again from one that stayed.
        const int handle = rig.engine().scenes().GetActiveScene().handle;
        forget();

        ASSERT_TRUE(rig.click(kButtons + row.button));
        // Copied straight after the click, before the callbacks and the frames below can add calls
        // or replace the spies.
        const std::vector<std::string> calls = allCalls();
        if (row.button == "initAds") {
            // The SDK start asks the review manager for its data; the banner defaults are handed over.
            EXPECT_EQ(calls, std::vector<std::string>{"loadData"});
            EXPECT_EQ(rig.get<test::SpyBanners>("Spies").CurrentSimpleBannerPosition, AdPosition::TopLeft);
            EXPECT_FALSE(rig.get<test::SpyBanners>("Spies").CurrentBannerTypeIsAdaptive);
        } else {
            EXPECT_EQ(calls, row.calls);
        }
        for (const std::string& line : row.lines) {
            // Asks for at least one matching line, so a row with expected lines tolerates others
            // beside them.
            EXPECT_FALSE(rig.linesWith(line, mark).empty()) << line;
        }
        // A row that expects no lines is stricter: the click must not write a single line with the
        // layer's prefix.
        if (row.lines.empty()) {
            EXPECT_TRUE(rig.linesWith("Vorn: ", mark).empty());
        }

        // The callbacks are copied out of the records, so one that reaches a manager again while
        // it runs cannot change the list being walked.
        const std::vector<std::function<void()>> callbacks = allCallbacks();
        // A second mark separates what the callbacks write from what the click itself wrote.
        const std::size_t callbackMark = rig.logMark();
        for (const auto& callback : callbacks) {
            // Calling an empty std::function throws, so a callback that was not filled in is
            // reported here first.
            ASSERT_TRUE(callback);
            callback();
        }
        // An exact comparison, order included. showRewardedInterestitial hands over three
        // callbacks for outcomes that exclude each other; running them in turn shows that they
        // were passed in the order complete, not complete, failed.
        EXPECT_EQ(rig.linesWith("Vorn: ", callbackMark), row.callbackLines);

        // A requested scene load is carried out at the end of a frame, so frames must pass before
        // the scene is checked.
        rig.step(3);
        if (row.sceneAfter.empty()) {
            EXPECT_EQ(rig.sceneName(), "SampleSceneForAds");
            EXPECT_NE(rig.engine().scenes().GetActiveScene().handle, handle) << "the scene was not loaded again";
        } else {
            EXPECT_EQ(rig.sceneName(), row.sceneAfter);
        }
    }
}

TEST_F(Harness, TheBigBannerButtonDoesNothingWithoutDoubleBanners) {
    facade().DoubleBannerAds = false;
    const std::size_t mark = rig.logMark();
    ASSERT_TRUE(rig.click(kButtons + "showBigBanner"));
    EXPECT_TRUE(allCalls().empty());
    // An unchanged mark covers the whole log, not just the lines with the layer's prefix.
    EXPECT_EQ(rig.logMark(), mark);  // not even a log line
}

TEST_F(Harness, TheRateUsButtonOpensTheDialogOnlyWhenTheTriggerAllows) {
    struct Row {
        const char* what;
        bool reviewOn;
        int storedRating;
        int reviewLevel;
        const char* line;
        bool opens;
    };
    // The first row meets the conditions for opening; the others change one thing each. The button
    // asks for level 10, so a review level of 10 matches and 5 does not, and a stored rating of 1
    // counts as already rated.
    for (const Row& row : {Row{"matching level", true, 0, 10, "Vorn: Level Matched.Trying to Show Rating Dialog", true},
                           Row{"another level", true, 0, 5, "Vorn: Level Not Matched.Rating Dialog will not be shown.", false},
                           Row{"already rated", true, 1, 10, "Vorn: Cannot Show Review, Already done by User.", false},
                           Row{"review off", false, 0, 10, "Vorn: Review System is Disabled.", false}}) {
        SCOPED_TRACE(row.what);
        rig.get<test::SpyReview>("Spies").EnableInAppReview = row.reviewOn;
        facade().setUserReviewValue(row.storedRating);
        facade().UserReviewLevelNo = row.reviewLevel;
        GameObject* dialog = facade().RateUsDialog.get();
        ASSERT_NE(dialog, nullptr);
        // The rows share the dialog, so it is closed first; otherwise the one opened by the
        // matching row would still be showing in the rows that expect it closed.
        dialog->SetActive(false);

        const std::size_t mark = rig.logMark();
        ASSERT_TRUE(rig.click(kButtons + "showRateUS"));
        EXPECT_EQ(rig.linesWith(row.line, mark).size(), 1u);
        // Read without a step in between: the dialog must open within the click itself.
        EXPECT_EQ(dialog->activeInHierarchy(), row.opens);
    }
}

TEST_F(Harness, ChangeSceneLogsOnceTheLoadIsRequested) {
    const int handle = rig.engine().scenes().GetActiveScene().handle;
    const std::size_t mark = rig.logMark();
    ASSERT_TRUE(rig.click(kButtons + "changeScene"));
    // Written at once, while the load waits for the end of the frame.
    EXPECT_EQ(rig.linesWith("Vorn: Changing Scene....", mark).size(), 1u);
    EXPECT_EQ(rig.engine().scenes().GetActiveScene().handle, handle);
    rig.step();
    EXPECT_NE(rig.engine().scenes().GetActiveScene().handle, handle);
}

TEST_F(Harness, TheLogViewShowsTheLatestLayerLines) {
    Text& view = rig.get<Text>("HarnessCanvas/LogPanel/LogText");
    rig.engine().log().info("not a layer line");
    for (int i = 0; i < 14; ++i) facade().log("line " + std::to_string(i));
    rig.step();
    std::vector<std::string> shown;
    std::size_t start = 0;
    // Splits the text at its line breaks. The last piece has no break after it, so find returns
    // npos, min turns that into the text's size, and start then passes the size and ends the loop.
    // For a text of 3 characters, "a\nb", start goes 0, 2, 4 and gives two pieces.
    while (start <= view.text.size()) {
        const std::size_t end = std::min(view.text.find('\n', start), view.text.size());
        shown.push_back(view.text.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown.front(), "Vorn: line 2");
    EXPECT_EQ(shown.back(), "Vorn: line 13");
}

TEST_F(Harness, CustomRemoteAddsItsFourKeysInOrder) {
    RemoteDefaults defaults;
    // One entry is put in first, to show that the harness appends to the defaults it is given and
    // does not replace them.
    defaults.set("SDKEnableLogs", true);
    const std::size_t mark = rig.logMark();
    rig.get<AdCallingSampleScript>("HarnessCanvas").customRemote(defaults);
    // The entry set above plus four keys. Stopping here on a wrong size keeps the indexing below
    // within range.
    ASSERT_EQ(defaults.size(), 5u);
    const std::vector<std::pair<std::string, std::int32_t>> want = {{"Keld", 1}, {"Keld2", 2}, {"Keld3", 3}, {"Keld4", 4}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Entry 0 is the one set by the test, so the harness's key i sits at i + 1. The get on the
        // next lines throws if a value was stored as another type than a 32-bit integer.
        EXPECT_EQ(defaults.entries()[i + 1].first, want[i].first);
        EXPECT_EQ(std::get<std::int32_t>(defaults.entries()[i + 1].second), want[i].second);
    }
    EXPECT_EQ(rig.linesWith("Vorn: ", mark), (std::vector<std::string>{"Vorn: customRemote Start", "Vorn: customRemote End"}));
}

// Which services object acts: the harness scene's own one only when the run starts there.
int activeFacades(Engine& engine) { return static_cast<int>(engine.FindObjectsOfType<VornUtility>().size()); }

TEST(HarnessServices, AsTheFirstSceneItsOwnServicesObjectRunsAndSurvives) {
    ServicesRig rig(gameScenes({"SampleSceneForAds", "IconAdsSampleScene"}));
    rig.step();
    VornUtility* first = VornUtility::Instance(rig.engine());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(activeFacades(rig.engine()), 1);
    EXPECT_TRUE(rig.logged("Vorn: Start Method Called."));

    // Leaves for the other sample scene and comes back, which loads the harness and its own
    // services object a second time.
    ASSERT_TRUE(rig.click("HarnessCanvas/showIconAdScene"));
    rig.step(2);
    ASSERT_EQ(rig.sceneName(), "IconAdsSampleScene");
    ASSERT_TRUE(rig.click("HarnessCanvas/changeScene"));
    rig.step(2);
    ASSERT_EQ(rig.sceneName(), "SampleSceneForAds");
    // The same pointer as at the start, so the first services object outlived both loads and was
    // not replaced by an equal one.
    EXPECT_EQ(VornUtility::Instance(rig.engine()), first);
    EXPECT_EQ(activeFacades(rig.engine()), 1);
    // Counted from the start of the log, so a second start in either later scene would show up.
    EXPECT_EQ(rig.linesWith("Vorn: Start Method Called.").size(), 1u);
    // The copies the later scenes brought never woke.
    for (const auto& o : rig.engine().objects()) {
        // Narrows the objects to the inactive Services objects at the root. The surviving one is
        // active and is skipped.
        if (o->name() != "Services" || o->parent() || o->activeSelf()) continue;
        for (const auto& c : o->components()) EXPECT_FALSE(c->awakened()) << c->typeName();
    }
}

// Starts in the splash, so by the time the harness loads a services object is already running and
// the harness's own must give way to it.
TEST(HarnessServices, AfterTheSplashTheSplashServicesObjectRuns) {
    ServicesRig rig(gameScenes({"Splash", "SampleSceneForAds"}));
    rig.step();
    VornUtility* splash = VornUtility::Instance(rig.engine());
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(rig.engine().scenes().LoadScene("SampleSceneForAds"));
    rig.step(2);
    ASSERT_EQ(rig.sceneName(), "SampleSceneForAds");
    EXPECT_EQ(VornUtility::Instance(rig.engine()), splash);
    EXPECT_EQ(activeFacades(rig.engine()), 1);
    EXPECT_EQ(rig.linesWith("Vorn: Start Method Called.").size(), 1u);
    // The harness's buttons must reach the surviving splash object, although the scene was written
    // with a services object of its own.
    EXPECT_TRUE(rig.click("HarnessCanvas/showRateUS"));
}

}  // namespace
}  // namespace mr::services
