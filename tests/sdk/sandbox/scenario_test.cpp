// The scenario file: the shipped default, partial files merged over it, and refusals that name the key.
#include "sdk/null/NullPlatform.h"
#include "sdk/sandbox/Scenario.h"
#include "tests/sdk/SandboxRig.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace mr::sdk_test {
namespace {

using nlohmann::json;

// Every key path of a JSON value ("ads.banner.fill"), objects walked into.
void keyPaths(const json& value, const std::string& prefix, std::vector<std::string>& out) {
    // A scalar or an array ends the walk: the caller has already recorded its key, and the
    // elements of an array add no paths. A root that is not an object leaves the list as it was.
    if (!value.is_object()) return;
    for (const auto& [key, child] : value.items()) {
        // Only the root has an empty prefix, so {"ads": {"banner": 1}} gives "ads" and then
        // "ads.banner", with no leading dot.
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        out.push_back(path);
        keyPaths(child, path, out);
    }
}

TEST(Scenario, ShippedFileIsTheBuiltInDefault) {
    const std::string file = std::string(MORPHRACE_SOURCE_DIR) + "/assets/sandbox/default.json";
    // The merge starts from the defaults, so this first comparison catches wrong values but not
    // keys the file leaves out; the key lists compared below catch those.
    sdk::Scenario fromFile = sdk::Scenario::defaults();
    std::string error;
    ASSERT_TRUE(sdk::mergeScenarioFile(fromFile, file, error)) << error;
    EXPECT_EQ(sdk::toJson(fromFile), sdk::toJson(sdk::Scenario::defaults()));
    // The file gives every key, not only the ones it changes: read it, not the built-in default.
    std::ifstream in(file);
    // With exceptions turned off, broken text comes back as a discarded value, which the next
    // assertion reports together with the path.
    const json shipped = json::parse(in, nullptr, false);
    ASSERT_FALSE(shipped.is_discarded()) << file;
    std::vector<std::string> inFile;
    std::vector<std::string> inDefault;
    keyPaths(shipped, "", inFile);
    keyPaths(sdk::toJson(sdk::Scenario::defaults()), "", inDefault);
    // Only which keys exist matters here, so both lists are sorted and a different order cannot
    // fail the comparison.
    std::sort(inFile.begin(), inFile.end());
    std::sort(inDefault.begin(), inDefault.end());
    EXPECT_EQ(inFile, inDefault);
    // This target does not start from defaults(), so wherever a plain Scenario differs from them
    // the file itself has to supply the value.
    sdk::Scenario rebuilt;
    ASSERT_TRUE(sdk::mergeScenario(rebuilt, shipped, error)) << error;
    EXPECT_EQ(sdk::toJson(rebuilt), sdk::toJson(sdk::Scenario::defaults()));
}

TEST(Scenario, PartialPatchKeepsTheRest) {
    sdk::Scenario s = sdk::Scenario::defaults();
    std::string error;
    // nlohmann::json reads a braced list of pairs that each start with a string as an object,
    // hence the doubled braces. The null is a value of its own: it empties the optional paid,
    // whereas leaving the key out would keep it.
    ASSERT_TRUE(sdk::mergeScenario(s, {{"thread", "worker"}, {"ads", {{"interstitial", {{"fill", "error"}, {"paid", nullptr}}}}}}, error));
    EXPECT_EQ(s.thread, sdk::CallbackThread::Worker);
    EXPECT_EQ(s.ads.interstitial.fill, sdk::Fill::Error);
    EXPECT_FALSE(s.ads.interstitial.paid);
    // The patch names neither this latency nor anything under rewarded, so 0.5 and 2500 have to
    // come through from the defaults.
    EXPECT_DOUBLE_EQ(s.ads.interstitial.latency, 0.5);
    EXPECT_EQ(s.ads.rewarded.paid->value, 2500);
    // The second patch goes onto the already patched scenario and gives only the value: 2500
    // becomes 7, while the currency beside it has to survive.
    ASSERT_TRUE(sdk::mergeScenario(s, {{"ads", {{"rewarded", {{"paid", {{"value", 7}}}}}}}}, error));
    EXPECT_EQ(s.ads.rewarded.paid->currency, "USD") << "a paid object merges too";
    EXPECT_EQ(s.ads.rewarded.paid->value, 7);
}

TEST(Scenario, BadKeysAndValuesAreRefusedNamingTheKey) {
    struct Case {
        json patch;
        // Looked for anywhere in the error, so an entry may stop before the end of the full text.
        const char* message;
    };
    // Each patch holds a single mistake, so the expected message does not depend on the order in
    // which keys are checked. The first one is wrong at the root, where there is no key path, and
    // is reported under "scenario".
    const Case cases[] = {
        {json::array(), "scenario: expected an object, got []"},
        {{{"threads", "main"}}, "threads: unknown key (known: thread, ads, consent, remote, review)"},
        {{{"thread", "gpu"}}, "thread: expected \"main\" or \"worker\", got \"gpu\""},
        {{{"ads", {{"banner", {{"fill", "lots"}}}}}}, "ads.banner.fill: expected \"ad\", \"error\", \"empty\" or \"none\""},
        {{{"ads", {{"banner", {{"user", "watch"}}}}}}, "ads.banner.user: unknown key"},
        {{{"ads", {{"appOpen", {{"latency", -1}}}}}}, "ads.appOpen.latency: expected seconds from 0 to 86400, got -1"},
        {{{"ads", {{"rewarded", {{"watch_seconds", "3"}}}}}}, "ads.rewarded.watch_seconds: expected seconds"},
        {{{"ads", {{"rewarded", {{"paid", {{"value", 1.5}}}}}}}}, "ads.rewarded.paid.value: expected a whole number"},
        {{{"ads", {{"rewarded", {{"paid", 3}}}}}}, "ads.rewarded.paid: expected null or {\"currency\""},
        {{{"ads", {{"init", {{"answer", "yes"}}}}}}, "ads.init.answer: expected true or false"},
        {{{"consent", {{"status", "maybe"}}}}, "consent.status: expected \"unknown\", \"not_required\", \"required\" or \"obtained\""},
        {{{"consent", {{"update_error", 5}}}}, "consent.update_error: expected null or a text"},
        {{{"remote", {{"values", {{"k", {1, 2}}}}}}}, "remote.values.k: expected a boolean, a number or a text"},
        {{{"remote", {{"dependencies", "gone"}}}}, "remote.dependencies: expected \"available\""},
        {{{"review", {{"launch_error", 0.5}}}}, "review.launch_error: expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch.dump());
        sdk::Scenario s = sdk::Scenario::defaults();
        std::string error;
        EXPECT_FALSE(sdk::mergeScenario(s, c.patch, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Comparing the whole scenario also catches a patch that was applied in part before its
        // bad key was found.
        EXPECT_EQ(sdk::toJson(s), sdk::toJson(sdk::Scenario::defaults())) << "a refused patch changes nothing";
    }
}

TEST(Scenario, FilesThatCannotBeUsedNameTheFile) {
    test::TempDir dir;
    const std::string broken = dir.path() + "/broken.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // merge reads it.
    std::ofstream(broken) << "{\"ads\": ";
    const std::string wrong = dir.path() + "/wrong.json";
    // This one parses, so the refusal comes from the merge, and its error has to carry both the
    // file name and the key path.
    std::ofstream(wrong) << R"({"ads": {"interstitial": {"fill": 1}}})";
    sdk::Scenario s;
    std::string error;
    EXPECT_FALSE(sdk::mergeScenarioFile(s, dir.path() + "/none.json", error));
    EXPECT_NE(error.find("none.json: cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(sdk::mergeScenarioFile(s, broken, error));
    EXPECT_NE(error.find("broken.json: not usable JSON"), std::string::npos) << error;
    EXPECT_FALSE(sdk::mergeScenarioFile(s, wrong, error));
    EXPECT_NE(error.find("wrong.json: ads.interstitial.fill: expected"), std::string::npos) << error;
}

TEST(NullPlatform, EverythingAnswersAtOnceWithNothing) {
    Engine engine(EngineOptions{false});
    sdk::Platform& p = sdk::installNullPlatform(engine);
    bool initialised = false;
    // Left empty until an answer comes, so the comparisons below also fail if a callback never
    // ran.
    std::optional<std::string> loadError;
    std::optional<sdk::DependencyStatus> status;
    p.ads().initialize([&initialised](const sdk::InitializationStatus&) { initialised = true; });
    p.ads().loadInterstitial("x", {}, [&loadError](std::shared_ptr<sdk::InterstitialAd>, std::optional<sdk::AdError> e) {
        if (e) loadError = e->message;
    });
    p.remoteConfig().checkAndFixDependencies([&status](sdk::DependencyStatus s) { status = s; });
    // One frame is all the time the callbacks get; an answer that needs longer fails the checks
    // below.
    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(loadError, "No ad network in this build");
    EXPECT_EQ(status, sdk::DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(p.nativeBridge().findClass("QualityControl"));
    // The second call returns the platform installed first, so references already held stay the
    // current ones, and it leaves a line in the log.
    EXPECT_EQ(&sdk::installNullPlatform(engine), &p) << "a second back end is refused";
    EXPECT_TRUE(engine.log().contains("already there"));
}

}  // namespace
}  // namespace mr::sdk_test
