// The driver's commands for the SDK layer, in process: call with arguments, callback probes and
// results; date-time fields; sandbox, analytics and probes; repeatable runs with worker callbacks.
#include "app/drive/DriveProtocol.h"
#include "app/drive/DriveSession.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/sandbox/SandboxPlatform.h"
#include "tests/drive/SdkRig.h"
#include "tests/support/LogProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mr::drive_test {
namespace {

using nlohmann::json;

// Runs the driver inside the test process: each request is turned into JSON text, handled by a
// DriveSession, and its reply parsed back, so the tests see what a client of the protocol would
// see. Calls reach the SdkRig component on the object Rig, whose operations use the sandbox
// platform; their callbacks come back as named probe counts once frames have run. Every Session
// owns its engine, with a fixed start time and one frame already run, so tests share no engine
// state and can expect exact times.
class Session {
public:
    // The order matters: the type is registered before the component is added, the scenario is
    // merged before the options are moved into the platform, and the session is made last, over an
    // engine that is complete.
    explicit Session(const json& scenario = json::object()) : engine_(EngineOptions{false}) {
        engine_.time().setSimulatedUtc(1735689600, 0);
        engine_.types().add<SdkRig>("SdkRig");
        sdk::SandboxOptions options;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(sdk::mergeScenario(options.scenario, scenario, error)) << error;
        sdk::installSandboxPlatform(engine_, std::move(options));
        rig_ = engine_.createObject("Rig").AddComponent<SdkRig>();
        drive::addCoreCommands(commands_);
        session_ = std::make_unique<drive::DriveSession>(engine_, commands_);
        // Runs frame 1, so every test starts 1/60 s after midnight and not at midnight itself.
        session_->handle(R"({"cmd": "step"})");
    }
    json send(const json& request) { return json::parse(session_->handle(request.dump())); }
    json ok(const json& request) {
        const json reply = send(request);
        EXPECT_TRUE(reply["ok"]) << request.dump() << " -> " << reply.dump();
        return reply["result"];
    }
    // args is a JSON array with one element per parameter, in order; braces such as {2, 40} become
    // [2, 40].
    json call(const std::string& method, const json& args) {
        return send({{"cmd", "call"}, {"path", "Rig"}, {"component", "SdkRig"}, {"method", method}, {"args", args}});
    }
    std::string logText() { return mr::test::LogProbe(engine_.log()).text(); }
    Engine& engine() { return engine_; }
    SdkRig& rig() { return *rig_; }

private:
    Engine engine_;
    SdkRig* rig_ = nullptr;
    drive::DriveCommands commands_;
    std::unique_ptr<drive::DriveSession> session_;
};

TEST(DriveCall, TakesEveryArgumentAndReturnsTheResult) {
    Session s;
    EXPECT_EQ(s.call("add", {2, 40})["result"], 42);
    EXPECT_EQ(s.call("describeBanner", {"adaptive", 4})["result"], "adaptive at 4");
    EXPECT_EQ(s.call("describeBanner", {"mediumRectangle", 0})["result"], "300x250 at 0");
    // The inner pairs become an object, so the arguments are [{"width": 10, "height": 20}, 6]: a
    // size may be given by name or by its measures.
    EXPECT_EQ(s.call("describeBanner", {{{"width", 10}, {"height", 20}}, 6})["result"], "10x20 at 6");
    EXPECT_EQ(s.call("logEvent", {"x"})["result"], nullptr);

    struct Bad {
        const char* method;
        json args;
        const char* message;
    };
    // The cases go from a wrong count, through arguments of the wrong kind or range, to an unknown
    // method. Positions in args[...] count from 0, so the "two" in {1, "two"} is args[1].
    for (const Bad& b : {Bad{"add", {1}, "add(int32, int64) -> int64: add takes 2 arguments, got 1"},
                         Bad{"add", {1, "two"}, "args[1]: expected a 64-bit integer"},
                         Bad{"describeBanner", {"huge", 1}, "args[0]: expected \"banner\", \"mediumRectangle\", \"adaptive\""},
                         Bad{"describeBanner", {"banner", 7}, "args[1]: expected a position from 0 to 6"},
                         Bad{"startAds", {{{"probe", 3}}}, "args[0]: expected {\"probe\": \"NAME\"} or null"},
                         Bad{"nothing", json::array(), "has no handler 'nothing' (it has: add(int32, int64) -> int64"}}) {
        SCOPED_TRACE(b.method);
        const json reply = s.call(b.method, b.args);
        EXPECT_FALSE(reply["ok"]);
        EXPECT_NE(reply["error"].get<std::string>().find(b.message), std::string::npos) << reply.dump();
    }
}

TEST(DriveCall, DateTimeFieldsAreIsoTextExactToTheMillisecond) {
    Session s;
    const json at = {{"cmd", "set"}, {"path", "Rig"}, {"component", "SdkRig"}, {"field", "lastShown"}};
    // The clock is 16.667 ms past midnight, and the text is cut to .016, not rounded to .017.
    EXPECT_EQ(s.ok({{"cmd", "static"}, {"class", "Clock"}, {"field", "utcNow"}}), "2025-01-01T00:00:00.016Z");
    json set = at;
    // The clock stands at 00:00:00.016667 after one frame of 1/60 s; written with microseconds,
    // the difference is exact.
    set["value"] = "2024-12-31T23:59:30.015667Z";
    EXPECT_EQ(s.ok(set), "2024-12-31T23:59:30.015Z");
    // 00:00:00.016667 minus 23:59:30.015667 is 30.001 s. Had the field kept only the .015 it
    // prints, the result would be 30.001667, so this shows that the microseconds are stored.
    EXPECT_DOUBLE_EQ(s.call("secondsSinceShown", json::array())["result"].get<double>(), 30.001);
    // Well formed, but February has no 30th day, so checking the shape of the text is not enough.
    set["value"] = "2025-02-30T00:00:00Z";
    EXPECT_EQ(s.send(set)["code"], "bad_args");
    EXPECT_EQ(s.send({{"cmd", "static"}, {"class", "Clock"}, {"field", "utcNow"}, {"value", "x"}})["code"], "bad_args");
}

TEST(DriveCall, CallbackProbesAreCountedAndLogged) {
    // With the user set to "driver", the ad stays on screen until the sandbox command closes it;
    // workerRun below leaves this out, and there the ad closes as time passes.
    Session s(json{{"ads", {{"interstitial", {{"user", "driver"}}}}}});
    EXPECT_TRUE(s.call("startAds", {{{"probe", "init"}}})["ok"]);
    // Null stands for no callback; the rig tests each function before calling it.
    EXPECT_TRUE(s.call("loadInterstitial", {{{"probe", "loaded"}}, nullptr})["ok"]);
    EXPECT_EQ(s.ok({{"cmd", "probes"}}), (json{{"init", 0}, {"loaded", 0}})) << "known before they are invoked";
    // The rig holds no ad yet and returns false, but naming the probe is enough to register it:
    // "closed" is listed with 0 in the next count.
    EXPECT_FALSE(s.call("showInterstitial", {{{"probe", "closed"}}})["result"]) << "nothing loaded yet";
    // One second is longer than the sandbox's default load latency of 0.5 s, so both callbacks
    // have arrived afterwards.
    s.ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(s.ok({{"cmd", "probes"}}), (json{{"closed", 0}, {"init", 1}, {"loaded", 1}}));
    EXPECT_TRUE(s.call("showInterstitial", {{{"probe", "closed"}}})["result"]);
    // The refused call returns before it adds its callback, which is why closing the ad counts
    // "closed" once and not twice.
    EXPECT_FALSE(s.call("showInterstitial", {{{"probe", "closed"}}})["result"]) << "a shown ad is spent";
    s.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_TRUE(s.ok({{"cmd", "sandbox"}, {"state", true}})["interstitial"]["showing"]);
    s.ok({{"cmd", "sandbox"}, {"ad", "interstitial"}, {"action", "close"}});
    // A further frame gives the close callback the chance to arrive before the probes are read.
    s.ok({{"cmd", "step"}});
    EXPECT_EQ(s.ok({{"cmd", "probes"}})["closed"], 1);
    EXPECT_NE(s.logText().find("probe closed\n"), std::string::npos);
}

TEST(DriveSandbox, BadRequestsNameWhatIsWrong) {
    Session s;
    struct Bad {
        json request;
        const char* code;
        const char* message;
    };
    // A request that is malformed or names something unknown gets bad_args; one that is well
    // formed but finds no ad, load or form to act on gets not_found.
    const Bad cases[] = {
        {{{"cmd", "sandbox"}}, "bad_args", "expected exactly one of \"set\", \"ad\", \"complete\", \"state\", \"sample\""},
        {{{"cmd", "sandbox"}, {"set", {{"ads", {{"banner", {{"latency", "soon"}}}}}}}}, "bad_args", "\"set\": ads.banner.latency: expected seconds"},
        {{{"cmd", "sandbox"}, {"set", {{"ad", 1}}}}, "bad_args", "\"set\": ad: unknown key"},
        {{{"cmd", "sandbox"}, {"ad", "popup"}, {"action", "close"}}, "bad_args", "\"ad\": expected one of interstitial, rewarded, rewardedInterstitial, appOpen"},
        {{{"cmd", "sandbox"}, {"ad", "rewarded"}, {"action", "skip"}}, "bad_args", "\"action\": expected close, reward"},
        {{{"cmd", "sandbox"}, {"ad", "rewarded"}, {"action", "close"}}, "not_found", "no rewarded ad is on screen"},
        {{{"cmd", "sandbox"}, {"complete", "appOpen"}, {"with", "ad"}}, "not_found", "no appOpen load waits"},
        {{{"cmd", "sandbox"}, {"complete", "appOpen"}, {"with", "maybe"}}, "bad_args", "\"with\": expected \"ad\", \"error\" or \"empty\""},
        {{{"cmd", "sandbox"}, {"complete", "remote"}, {"with", "ad"}}, "bad_args", "\"with\": expected \"succeeded\""},
        {{{"cmd", "sandbox"}, {"complete", "consent"}, {"with", "dismiss"}}, "not_found", "no consent form is on screen"},
        {{{"cmd", "sandbox"}, {"complete", "everything"}, {"with", "ad"}}, "bad_args", "\"complete\": expected one of"},
        {{{"cmd", "sandbox"}, {"state", 1}}, "bad_args", "\"state\""},
        {{{"cmd", "analytics"}, {"since", -1}}, "bad_args", "since"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.request.dump());
        const json reply = s.send(b.request);
        EXPECT_FALSE(reply["ok"]);
        EXPECT_EQ(reply["code"], b.code);
        EXPECT_NE(reply["error"].get<std::string>().find(b.message), std::string::npos) << reply.dump();
    }
    // Only fill is given, and latency still has its default of 0.5: a set merges into the scenario
    // key by key and does not replace the interstitial section.
    const json merged = s.ok({{"cmd", "sandbox"}, {"set", {{"ads", {{"interstitial", {{"fill", "none"}}}}}}}});
    EXPECT_EQ(merged["scenario"]["ads"]["interstitial"]["fill"], "none");
    EXPECT_EQ(merged["scenario"]["ads"]["interstitial"]["latency"], 0.5);
}

TEST(DriveSandbox, AnalyticsListsStoredEventsFromANumberOn) {
    Session s;
    s.call("logEvent", {"first"});
    s.call("logEvent", {"second"});
    const json all = s.ok({{"cmd", "analytics"}});
    ASSERT_EQ(all["events"].size(), 2u);
    json first = all["events"][0];
    EXPECT_EQ(first["install"].get<std::string>().size(), 36u) << "with its context";
    // The test does not fix this value, so only its length is checked; it is then removed to let
    // the rest be compared as a whole, where an extra or missing key would fail.
    first.erase("install");
    EXPECT_EQ(first, (json{{"n", 1}, {"time", "2025-01-01T00:00:00.016Z"}, {"name", "first"}, {"param", nullptr}, {"value", nullptr},
                           {"launch", 1}, {"version", ""}, {"scene", ""}, {"level", 0}}));
    EXPECT_EQ(all["next"], 2);
    // since is exclusive: 1 leaves out event 1 and returns event 2. Passing the earlier "next" of
    // 2 would therefore ask for event 3 onwards.
    const json later = s.ok({{"cmd", "analytics"}, {"since", 1}});
    ASSERT_EQ(later["events"].size(), 1u);
    EXPECT_EQ(later["events"][0]["name"], "second");
}

// A script that loads, shows and closes an ad with every callback on the worker.
std::string workerRun() {
    Session s(json{{"thread", "worker"}});
    // The first advance outlasts the load latency, or there would be no ad to show; the second
    // gives the shown ad time to close. The last three requests read the results and must stay at
    // the end.
    const std::vector<json> script = {
        {{"cmd", "call"}, {"path", "Rig"}, {"component", "SdkRig"}, {"method", "startAds"}, {"args", {{{"probe", "init"}}}}},
        {{"cmd", "call"}, {"path", "Rig"}, {"component", "SdkRig"}, {"method", "loadInterstitial"}, {"args", {{{"probe", "loaded"}}, {{"probe", "failed"}}}}},
        {{"cmd", "advance"}, {"seconds", 1}},
        {{"cmd", "call"}, {"path", "Rig"}, {"component", "SdkRig"}, {"method", "showInterstitial"}, {"args", {{{"probe", "closed"}}}}},
        {{"cmd", "advance"}, {"seconds", 4}},
        {{"cmd", "probes"}},
        {{"cmd", "sandbox"}, {"state", true}},
        {{"cmd", "get"}, {"path", "Rig"}, {"component", "SdkRig"}, {"field", "offMainCallbacks"}},
    };
    std::string replies;
    // Replies and log are joined into one text, so any difference in order, counts or wording
    // between two runs shows up in a single comparison.
    for (const json& request : script) replies += s.send(request).dump() + "\n";
    return replies + s.logText();
}

TEST(DriveSandbox, WorkerThreadRunsRepeatExactly) {
    const std::string first = workerRun();
    const std::string second = workerRun();
    EXPECT_EQ(first, second);
    // The keys of a JSON object are written in alphabetical order, so this literal can be searched
    // for. "failed" is 0 because it was registered but never invoked.
    EXPECT_NE(first.find(R"({"closed":1,"failed":0,"init":1,"loaded":1})"), std::string::npos) << first;
    EXPECT_NE(first.find(R"({"ok":true,"result":3})"), std::string::npos) << "init, load and close arrived on the worker";
}

}  // namespace
}  // namespace mr::drive_test
