// The race's keys and focus through `morphrace drive` on the game's own scenes: the driver's
// `input` and `focus` reach the game as the window's keys and focus do.
#include "DriveProcess.h"
#include "tests/support/Assets.h"

#include <gtest/gtest.h>

namespace mr::app_test {
namespace {

using nlohmann::json;

// Runs `requests` in one driver session on the gameplay scene; the replies' results in order.
std::vector<json> drive(const std::vector<json>& requests) {
    TempDir data;
    std::string input;
    for (const json& r : requests) input += r.dump() + "\n";
    const ProcessResult r =
        runMorphrace({"drive", "--data-dir", data.path(), "--assets", mr::test::assetsDir().string(), "--scene", "Gameplay"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<json> results;
    for (const json& reply : r.replies()) {
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        results.push_back(reply.value("result", json()));
    }
    EXPECT_EQ(results.size(), requests.size()) << r.out;
    results.resize(requests.size());
    return results;
}

json key(const char* name) { return {{"cmd", "input"}, {"key", name}}; }
json step(int frames) { return {{"cmd", "step"}, {"frames", frames}}; }
json form() {
    return {{"cmd", "get"}, {"path", "Characters/Character1/Body"}, {"component", "PlayerController"}, {"field", "currentPlayer"}};
}
json timeScale() { return {{"cmd", "static"}, {"class", "Time"}, {"field", "timeScale"}}; }
json pausePanelShown() {
    return {{"cmd", "get"}, {"path", "Canvas/PausePanel"}, {"component", "GameObject"}, {"field", "activeInHierarchy"}};
}

TEST(RaceControls, NumberKeysSelectTheFormButtonsInTheOrderTheyAreDrawn) {
    const auto r = drive({step(3), {{"cmd", "click"}, {"path", "Canvas/StartPanel/StartButton"}},
                          key("Alpha3"), step(2), form(),   // third button: form number 2
                          key("Alpha0"), step(2), form(),   // tenth button
                          key("Q"), step(2), form(),        // eleventh button
                          key("O"), step(2), form()});      // the last of nineteen
    EXPECT_EQ(r[4], "Characters/Character1/Body/Boat");
    EXPECT_EQ(r[7], "Characters/Character1/Body/Bulldozer");
    EXPECT_EQ(r[10], "Characters/Character1/Body/Cycle");
    EXPECT_EQ(r[13], "Characters/Character1/Body/Driller");
}

TEST(RaceControls, EscapePausesAndResumesAndFocusLossPausesARace) {
    const auto r = drive({step(3), key("Escape"), step(2), timeScale(),  // not racing yet: nothing
                          {{"cmd", "click"}, {"path", "Canvas/StartPanel/StartButton"}}, step(30),
                          key("Escape"), step(2), timeScale(), pausePanelShown(),
                          key("Alpha3"), step(2), form(),  // keys wait while paused
                          key("Escape"), step(2), timeScale(), pausePanelShown(),
                          {{"cmd", "focus"}, {"value", false}}, step(2), timeScale(), pausePanelShown(),
                          {{"cmd", "focus"}, {"value", true}}, step(2), timeScale(),
                          key("Escape"), step(2), timeScale()});
    EXPECT_EQ(r[3], 1.0);
    EXPECT_EQ(r[8], 0.0);
    EXPECT_EQ(r[9], true);
    EXPECT_EQ(r[12], "Characters/Character1/Body/Car");
    EXPECT_EQ(r[15], 1.0);
    EXPECT_EQ(r[16], false);
    EXPECT_EQ(r[19], 0.0) << "focus loss pauses as the pause button does";
    EXPECT_EQ(r[20], true);
    EXPECT_EQ(r[23], 0.0) << "regaining focus leaves the race paused";
    EXPECT_EQ(r[26], 1.0);
}

}  // namespace
}  // namespace mr::app_test
