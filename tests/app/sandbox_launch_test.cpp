// The SDK sandbox at launch: --scenario and --remote-config checked before the game starts, runs
// with worker-thread callbacks that repeat exactly, and `morphrace analytics` over what a run stored.
#include "tests/app/DriveProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace mr::app_test {
namespace {

using nlohmann::json;

TEST(SandboxLaunch, BadScenarioOrRemoteSourceIsRefusedNamingTheKey) {
    TempDir dir;
    const std::string scenario = dir.path() + "/bad.json";
    std::ofstream(scenario) << R"({"ads": {"rewarded": {"user": "sleep"}}})";
    const ProcessResult bad = runMorphrace({"drive", "--data-dir", dir.path(), "--scenario", scenario}, "");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--scenario: " + scenario + ": ads.rewarded.user: expected \"watch\", \"close_early\", \"click\" or \"driver\""),
              std::string::npos)
        << bad.err;
    const ProcessResult missing = runMorphrace({"drive", "--data-dir", dir.path(), "--remote-config", dir.path() + "/none.json"}, "");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--remote-config: expected a JSON file or an http(s):// URL"), std::string::npos) << missing.err;
}

// The start-up of the app with every SDK callback on the worker: the whole log, the sandbox's
// state and the stored analytics.
std::string workerRun(const std::string& scenario) {
    TempDir data;
    const std::string script =
        R"({"cmd":"advance","seconds":12})" "\n"
        R"({"cmd":"sandbox","state":true})" "\n"
        R"({"cmd":"analytics"})" "\n"
        R"({"cmd":"log"})" "\n";
    const ProcessResult run = runMorphrace({"drive", "--data-dir", data.path(), "--scenario", scenario}, script);
    EXPECT_TRUE(run.exitedZero()) << run.err;
    return run.out;
}

TEST(SandboxLaunch, WorkerThreadRunsOfTheSameScriptGiveTheSameLog) {
    TempDir dir;
    const std::string scenario = dir.path() + "/worker.json";
    std::ofstream(scenario) << R"({"thread": "worker", "remote": {"values": {"SDKEnableLogs": true}}})";
    const std::string first = workerRun(scenario);
    EXPECT_EQ(first, workerRun(scenario));
    std::istringstream replies(first);
    std::string line;
    std::getline(replies, line);  // advance
    std::getline(replies, line);  // sandbox state
    const json state = json::parse(line)["result"];
    EXPECT_EQ(state["thread"], "worker");
    EXPECT_GE(state["ads"]["initCalls"].get<int>(), 1) << "the services layer started the ads SDK";
}

TEST(SandboxLaunch, AnalyticsCommandListsWhatARunStored) {
    TempDir data;
    const ProcessResult empty = runMorphrace({"analytics", "--data-dir", data.path(), "--json"}, "");
    ASSERT_TRUE(empty.exitedZero()) << empty.err;
    EXPECT_EQ(json::parse(empty.out), (json{{"events", json::array()}, {"next", 0}}));
    const ProcessResult run = runMorphrace({"drive", "--data-dir", data.path()}, R"({"cmd":"advance","seconds":12})" "\n");
    ASSERT_TRUE(run.exitedZero()) << run.err;
    const ProcessResult listed = runMorphrace({"analytics", "--data-dir", data.path(), "--json"}, "");
    ASSERT_TRUE(listed.exitedZero()) << listed.err;
    const json events = json::parse(listed.out);
    const ProcessResult text = runMorphrace({"analytics", "--data-dir", data.path(), "--since", "0"}, "");
    ASSERT_TRUE(text.exitedZero()) << text.err;
    // A header, then one text line per stored event, numbered as in the JSON.
    std::size_t count = 0;
    for (char c : text.out) count += c == '\n';
    EXPECT_EQ(count, events["events"].size() + 1);
    EXPECT_EQ(events["next"], events["events"].size());
}

}  // namespace
}  // namespace mr::app_test
