// `morphrace drive --scene SampleSceneForAds`: the harness as the first scene of a run, driven
// through the driver's click as a tester would, from the SDK start to a rating and on to the
// other sample scene.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace mr::services {
namespace {

using nlohmann::json;

// Runs `requests` through a driver started in the harness on a fresh data folder; every request
// must get an ok reply, which lands in `replies`.
void driveTheHarness(const std::vector<json>& requests, std::vector<json>& replies) {
    std::string input;
    for (const json& r : requests) input += r.dump() + "\n";
    mr::test::TempDir data;
    const mr::test::ProcessResult run =
        mr::test::runProgram(MORPHRACE_EXE, {"drive", "--data-dir", data.path(), "--scene", "SampleSceneForAds"}, input);
    ASSERT_EQ(run.status, 0) << run.err;
    replies = run.replies();
    ASSERT_EQ(replies.size(), requests.size()) << run.out;
    for (const json& r : replies) ASSERT_TRUE(r.value("ok", false)) << r.dump();
}

TEST(HarnessDrive, AsTheFirstSceneTheButtonsReachTheLayer) {
    const std::vector<json> requests = {
        {{"cmd", "step"}, {"frames", 3}},
        {{"cmd", "click"}, {"path", "HarnessCanvas/initAds"}},
        {{"cmd", "set"}, {"path", "Services"}, {"component", "VornUtility"}, {"field", "UserReviewLevelNo"}, {"value", 10}},
        {{"cmd", "click"}, {"path", "HarnessCanvas/showRateUS"}},
        {{"cmd", "step"}, {"frames", 1}},
        {{"cmd", "find"}, {"path", "Services/RateUsDialog/PortraitDialog"}},
        {{"cmd", "click"}, {"path", "Services/RateUsDialog/PortraitDialog/Panel/Star2"}},
        {{"cmd", "click"}, {"path", "Services/RateUsDialog/PortraitDialog/Panel/NotNowButton"}},
        {{"cmd", "prefs"}, {"op", "get_int"}, {"key", "userhasreviewed"}, {"default", 0}},
        {{"cmd", "click"}, {"path", "HarnessCanvas/showIconAdScene"}},
        {{"cmd", "step"}, {"frames", 2}},
        {{"cmd", "scene"}},
        {{"cmd", "log"}},
    };
    std::vector<json> replies;
    ASSERT_NO_FATAL_FAILURE(driveTheHarness(requests, replies));

    EXPECT_EQ(replies[5].at("result").at("activeInHierarchy"), true);
    EXPECT_EQ(replies[8].at("result"), 1);
    EXPECT_EQ(replies[11].at("result").at("name"), "IconAdsSampleScene");
    std::vector<std::string> lines;
    for (const json& l : replies[12].at("result").at("lines")) lines.push_back(l.at("text"));
    auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
    EXPECT_TRUE(has("SDK VERSION: v5.7_Single_Id"));
    EXPECT_TRUE(has("Vorn: Level Matched.Trying to Show Rating Dialog"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Vorn: Start Method Called."), 1);
}

// The harness names itself as both the splash and the menu scene: the start-up, whatever its
// outcome, leaves the harness as it was loaded instead of loading it again.
TEST(HarnessDrive, ARunStartedInTheHarnessLoadsItOnce) {
    const std::vector<json> requests = {
        {{"cmd", "set"}, {"path", "HarnessCanvas"}, {"component", "GameObject"}, {"field", "tag"}, {"value", "FirstLoad"}},
        {{"cmd", "click"}, {"path", "HarnessCanvas/initAds"}},
        {{"cmd", "step"}, {"frames", 1800}},
        {{"cmd", "get"}, {"path", "HarnessCanvas"}, {"component", "GameObject"}, {"field", "tag"}},
        {{"cmd", "scene"}},
    };
    std::vector<json> replies;
    ASSERT_NO_FATAL_FAILURE(driveTheHarness(requests, replies));
    EXPECT_EQ(replies[3].at("result"), "FirstLoad") << "the harness was loaded again";
    EXPECT_EQ(replies[4].at("result").at("name"), "SampleSceneForAds");
}

}  // namespace
}  // namespace mr::services
