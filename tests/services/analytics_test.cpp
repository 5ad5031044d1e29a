// Analytics events behind their two gates.
#include "services/VornFirebase.h"
#include "tests/services/FacadeRig.h"

#include <gtest/gtest.h>

namespace mr::services::test {
namespace {

// No frame has been run by this test when the first two events are logged, so the client is not
// ready yet and both take the not-ready line.
TEST(Analytics, EventsBeforeReadyOrWhileSwitchedOffAreDroppedWithTheirLine) {
    RigOptions o;
    o.scenario.ads.init.answer = false;
    FacadeRig rig(o);
    VornUtility& u = rig.facade();
    u.logSimpleEvent("InterestitialShown");
    u.logParameterizedEvent("LevelDone", "level", "3");
    EXPECT_EQ(rig.countLines("Vorn: Firebase is not Ready to use for Analytics."), 2);

    // Ten frames give start-up time to finish, so the second pair of events is stopped by the
    // switch turned off here.
    rig.frames(10);
    u.enableFirebaseLogs.store(false);
    u.logSimpleEvent("InterestitialShown");
    u.logParameterizedEvent("LevelDone", "level", "3");
    EXPECT_EQ(rig.countLines("Vorn: Firebase Custom Logs are Disabled. No Custom event will be logged."), 2);
    // Checked after both pairs: frames have run since the first pair, so events dropped before
    // readiness are not queued and sent later.
    EXPECT_TRUE(rig.sdks().events.empty());
}

TEST(Analytics, ReadyEventsAreSentAndAnEmptyParameterSendsTheBareEventSilently) {
    FacadeRig rig;
    rig.frames(10);
    VornUtility& u = rig.facade();
    u.logSimpleEvent("RewardedVideoShown");
    u.logParameterizedEvent("LevelDone", "level", "3");
    // An empty value, or an empty name as on the next line, drops the parameter and sends the
    // event name alone.
    u.logParameterizedEvent("LevelFailed", "level", "");
    u.logParameterizedEvent("Opened", "", "menu");
    EXPECT_EQ(rig.sdks().events, (std::vector<std::string>{"RewardedVideoShown", "LevelDone level 3", "LevelFailed", "Opened"}));
    EXPECT_TRUE(rig.hasLine("Vorn: FBEvent Loged: RewardedVideoShown"));
    EXPECT_TRUE(rig.hasLine("Vorn: FBEvent Loged Parameterized: LevelDone level 3"));
    for (const auto& line : rig.lines()) EXPECT_EQ(line.find("LevelFailed"), std::string::npos) << line;
}

}  // namespace
}  // namespace mr::services::test
