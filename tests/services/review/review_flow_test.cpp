// A rating from the shipped dialog to the store's review sheet: what is stored and reported for
// good and bad ratings and for declining, the review information loaded when the ads SDK starts
// and used at most once, the request and launch errors by name, and the review switched on only
// after the SDK started.
#include "engine/prefs/Preferences.h"
#include "services/review/VornGooglePlayReviewManager.h"
#include "services/VornFirebase.h"
#include "services/VornUtility.h"
#include "tests/services/SandboxBackEnd.h"
#include "tests/services/ScriptedReview.h"
#include "tests/services/ServicesRig.h"

#include <gtest/gtest.h>

namespace mr::services {
namespace {

using test::ScriptedReview;
using test::ServicesRig;
using Lines = std::vector<std::string>;

const char* kGame = R"({"objects": [{"prefab": "services/Services"}]})";
const std::string kPortraitDialog = "Services/RateUsDialog/PortraitDialog";
constexpr const char* kLaunching = "Vorn: inAppReviewDialog: Tyring to launch Review Dialog.";
constexpr const char* kNothingToLaunch =
    "Vorn: inAppReviewDialog: Review Manager is Null or _playReviewInfo is Null because it has Failed or Shown once.";

// The rig is destroyed before the scripted review because members are destroyed in reverse order
// of declaration, so swapping the first two would leave the engine holding a dead object. The
// sandbox pointer stays null until the constructor body has run, and events() dereferences it.
struct ReviewFlow : ::testing::Test {
    ScriptedReview review;  // outlives the rig's engine, which holds it
    ServicesRig rig{{{"Game", kGame}}};
    sdk::Sandbox* sandbox = nullptr;

    // The body runs after every member initialiser, so the null given to sandbox cannot overwrite
    // the pointer filled in here.
    ReviewFlow() { installScriptedReview(rig.engine(), review, test::sandboxBackEnd(rig.engine(), test::answeredAtOnce(), {}, sandbox)); }
    VornUtility& facade() { return *VornUtility::Instance(rig.engine()); }
    VornGooglePlayReviewManager& manager() { return *VornGooglePlayReviewManager::Instance(rig.engine()); }

    // Consent, remote values and analytics ready; the ads SDK started and its review data loaded.
    void startUp(bool answerReview = true) {
        // A failed ASSERT in a helper returns from the helper alone and the calling test goes on,
        // so later failures in a test may only be the result of this one.
        ASSERT_TRUE(rig.until([&] { return VornFirebase::Instance(rig.engine()).canUseFirebase(); }));
        facade().initVornUtility(standardBannerSize(), kBottomPosition, false);
        // The load takes two frames with an answer between them: this step lets the SDK start
        // reach the review request, answer() completes the request, and the step after it lets the
        // manager take the result.
        rig.step();
        if (answerReview) review.answer();
        rig.step();
    }
    // Shows the dialog, taps `stars` (none for 0) and presses its button.
    void rate(int stars) {
        // The dialog gets a frame after it is activated, before its buttons are clicked.
        rig.object("Services/RateUsDialog").SetActive(true);
        rig.step();
        // With no star tapped the same button declines, so rate(0) stores and reports nothing
        // while rate(3) submits a rating.
        if (stars > 0) {
            ASSERT_TRUE(rig.click(kPortraitDialog + "/Panel/Star" + std::to_string(stars)));
        }
        ASSERT_TRUE(rig.click(kPortraitDialog + "/Panel/NotNowButton"));
    }
    Lines events() const { return test::recordOf(*sandbox).events; }
    // The default of 0 makes an absent key look like a stored zero, so a test that needs to tell
    // them apart must also ask HasKey.
    int stored() { return rig.engine().prefs().GetInt("userhasreviewed", 0); }
};

TEST_F(ReviewFlow, ABadRatingIsStoredAndReportedWithoutTheStoreReview) {
    startUp();
    // Holding the information here matters: it shows that the store review stays away because of
    // the rating and not because there was nothing to launch.
    ASSERT_TRUE(manager().holdsReviewInfo());
    rate(3);
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(events(), (Lines{"UserRatedInGame", "BadRatingGiven"}));
    const std::size_t mark = rig.logMark();
    // A good rating launches on the first frame after the button, so three frames give an unwanted
    // launch ample time to show up.
    rig.step(3);
    EXPECT_TRUE(rig.linesWith("inAppReviewDialog", mark).empty());
    EXPECT_EQ(review.launches, 0);
}

TEST_F(ReviewFlow, AGoodRatingLaunchesTheStoreReviewOnTheNextFrameOnce) {
    startUp();
    rate(5);
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(events(), (Lines{"UserRatedInGame", "GoodRatingGiven"}));
    // Pressing the button stores and reports the rating at once, but the launch is left for the
    // next frame, so nothing may be logged yet.
    EXPECT_FALSE(rig.logged(kLaunching));
    rig.step();
    EXPECT_EQ(rig.linesWith(kLaunching).size(), 1u);
    EXPECT_EQ(review.launches, 1);
    rig.step(2);  // the launch waits, frame by frame, for the sheet to close
    EXPECT_FALSE(rig.logged("Vorn: inAppReviewDialog Showing"));
    // Completing the sheet is not enough by itself; the waiting launch sees the answer on the
    // following step and only then logs that it was shown and drops the information.
    review.answer();
    rig.step();
    EXPECT_EQ(rig.linesWith("Vorn: inAppReviewDialog Showing").size(), 1u);
    EXPECT_FALSE(manager().holdsReviewInfo());

    // The information is spent: another request finds nothing to launch.
    facade().openReviewDialogByGoogle();
    // The facade's request is also carried out a frame later, so the refusal can be checked only
    // after this step.
    rig.step();
    EXPECT_EQ(rig.linesWith(kNothingToLaunch).size(), 1u);
    EXPECT_EQ(review.launches, 1);
}

// The last star tapped before the button decides the rating: 5 and then 2 reports BadRatingGiven,
// and the earlier 5 leaves no event and no launch.
TEST_F(ReviewFlow, TappingFiveThenTwoCountsAsABadRating) {
    startUp();
    rate(0);  // declined once: the dialog may come again
    EXPECT_EQ(stored(), 0);
    // stored() would give 0 for a written zero too, so this checks that declining does not write
    // the key at all.
    EXPECT_FALSE(rig.engine().prefs().HasKey("userhasreviewed"));
    EXPECT_TRUE(events().empty());

    rig.object("Services/RateUsDialog").SetActive(true);
    rig.step();
    ASSERT_TRUE(rig.click(kPortraitDialog + "/Panel/Star5"));
    ASSERT_TRUE(rig.click(kPortraitDialog + "/Panel/Star2"));
    ASSERT_TRUE(rig.click(kPortraitDialog + "/Panel/NotNowButton"));
    // The list covers the whole test, so a single pair of events also shows that neither the
    // decline nor the two star taps reported anything of their own.
    EXPECT_EQ(events(), (Lines{"UserRatedInGame", "BadRatingGiven"}));
    rig.step(2);
    EXPECT_EQ(review.launches, 0);
}

TEST_F(ReviewFlow, ReviewSwitchedOnByARemoteValueAfterTheSdkStartHasNothingToLaunch) {
    manager().EnableInAppReview = false;  // the scene's value
    // The value has to be in the scenario before the rig runs the frames in which remote
    // configuration is fetched.
    sandbox->changeScenario([](sdk::Scenario& s) { s.remote.values["SDKEnableInAppReview"] = true; });
    facade().initVornUtility(standardBannerSize(), kBottomPosition, false);  // before remote values arrive
    // The SDK start has already passed over the review load because the flag was off, and turning
    // the flag on now does not make up for it: no load line is logged and no client is made.
    ASSERT_TRUE(rig.until([&] { return manager().EnableInAppReview; }));
    EXPECT_FALSE(rig.logged("inApp Review.LoadDataCallStart"));
    EXPECT_EQ(review.clientsMade, 0);

    const std::size_t mark = rig.logMark();
    rate(4);
    rig.step();
    // A rating of 4 counts as good and does ask for the store review. The launching line contains
    // the same search text, so equality with a single line also rules out a launch attempt.
    EXPECT_EQ(rig.linesWith("inAppReviewDialog", mark), Lines{kNothingToLaunch});
}

TEST_F(ReviewFlow, RequestAndLaunchErrorsAreLoggedByName) {
    // Each row sets the two error codes the scripted review will give and lists, in order, the
    // lines one load followed by one show must log.
    struct Row {
        sdk::ReviewErrorCode request;
        sdk::ReviewErrorCode launch;
        Lines lines;  // the review lines from the SDK start on
    };
    // A failed request ends without the LoadDataCallEnd line and leaves nothing to launch, while a
    // failed launch comes after a complete load and differs from success only in its last line.
    const std::vector<Row> rows = {
        {sdk::ReviewErrorCode::NoError,
         sdk::ReviewErrorCode::NoError,
         {"Vorn: inApp Review.LoadDataCallStart", "Vorn: inApp Review Result Found.", "Vorn: inApp Review.LoadDataCallEnd.", kLaunching,
          "Vorn: inAppReviewDialog Showing"}},
        {sdk::ReviewErrorCode::ServiceUnavailable,
         sdk::ReviewErrorCode::NoError,
         {"Vorn: inApp Review.LoadDataCallStart", "Vorn: inAppReviewDialog Error While Loading.: ServiceUnavailable", kNothingToLaunch}},
        {sdk::ReviewErrorCode::NoError,
         sdk::ReviewErrorCode::InternalError,
         {"Vorn: inApp Review.LoadDataCallStart", "Vorn: inApp Review Result Found.", "Vorn: inApp Review.LoadDataCallEnd.", kLaunching,
          "Vorn: inAppReviewDialog Error While Showing..: InternalError"}},
    };
    ASSERT_TRUE(rig.until([&] { return VornFirebase::Instance(rig.engine()).canUseFirebase(); }));
    for (const Row& row : rows) {
        SCOPED_TRACE(sdk::toString(row.request) + " / " + sdk::toString(row.launch));
        // The codes are set before loadData() so that both the request and the launch of this row
        // use them.
        review.requestError = row.request;
        review.launchError = row.launch;
        const std::size_t mark = rig.logMark();
        // The manager is driven directly here, without the ads SDK or the dialog, so the same load
        // and show can be repeated for each row on one rig.
        manager().loadData();
        rig.step();
        review.answer();
        rig.step();
        manager().ShowRateUsDialog();
        rig.step();
        // This completes the launch. In the ServiceUnavailable row no launch is pending, and the
        // expected lines already end with the refusal.
        review.answer();
        rig.step();
        // The search text "inApp" matches both spellings in the log, "inApp Review" and
        // "inAppReviewDialog", so the comparison covers loading and showing together.
        EXPECT_EQ(rig.linesWith("inApp", mark), row.lines);
        // The information is gone after a failed launch as well as after a shown one, which also
        // lets the next row start with none.
        EXPECT_FALSE(manager().holdsReviewInfo());
    }
}

TEST_F(ReviewFlow, SwitchedOffEveryStepSaysSoOrDoesNothing) {
    manager().EnableInAppReview = false;
    const std::size_t mark = rig.logMark();
    manager().loadData();
    manager().startLoadAppReviewDialog();
    manager().ShowRateUsDialog();
    manager().startShowInAppReview();
    // Work left for a later frame gets the chance to run before the log is read.
    rig.step();
    // Four calls leave three refusals and one LoadDataCallEnd line. Because the whole list is
    // compared, a LoadDataCallStart or a launching line would fail the test.
    EXPECT_EQ(rig.linesWith("inApp", mark),
              (Lines{"Vorn: Cannot Show inApp Review its Disabled.", "Vorn: inApp Review.LoadDataCallEnd.",
                     "Vorn: Cannot Show inApp Review its Disabled.", "Vorn: Cannot Show inApp Review its Disabled."}));
    EXPECT_EQ(review.clientsMade, 0);
}

}  // namespace
}  // namespace mr::services
