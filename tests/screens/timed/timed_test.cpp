// Timed activation: every delay counts in real time from the holder's enabling, pairs with the
// first occurrence of its entry, skips missing entries without shifting the pairing, restarts on
// each enabling, dies with the holder's deactivation, and the disabling actions.
#include "screens/timed/EnableObjectAfterDelay.h"
#include "screens/timed/SortEnableObjectAfterDelay.h"
#include "tests/screens/ScreenRig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace mr::screens {
namespace {

using nlohmann::json;
using test::ScreenRig;

// Targets A, B, C (hidden), D (shown) and a holder (hidden) carrying
// `type` with `fields`.
std::string timedScene(const std::string& type, const json& fields, const json& bindings = json::object()) {
    // A, B and C start hidden and D shown, so that both showing and hiding can be seen. The holder
    // starts hidden so that the delays begin when the test shows it and not when the scene loads.
    json objects = json::array();
    for (const char* name : {"A", "B", "C"}) objects.push_back({{"name", name}, {"active", false}});
    objects.push_back({{"name", "D"}});
    objects.push_back({{"name", "Holder"},
                       {"active", false},
                       {"components", json::array({{{"type", type}, {"fields", fields}, {"bindings", bindings}}})}});
    return json{{"objects", objects}}.dump();
}

// One scene with one timed component on its holder. Tests start and cancel the timers through
// show() and hide(), and read the result as a string of letters.
struct Timed {
    explicit Timed(const std::string& type, const json& fields, const json& bindings = json::object())
        : rig{{{"Timed", timedScene(type, fields, bindings)}}} {}
    ScreenRig rig;
    void show() { rig.object("Holder").SetActive(true); }
    void hide() { rig.object("Holder").SetActive(false); }
    // Which of A..D are active, e.g. "AD".
    std::string visible() {
        std::string out;
        for (const char* n : {"A", "B", "C", "D"}) {
            if (rig.active(n)) out += n;
        }
        return out;
    }
    // What is visible at each of `times` (seconds of real time after now).
    std::string timeline(std::initializer_list<double> times) {
        // The times are measured from the call and must ascend, because the rig is advanced by the
        // differences: {0.25, 0.75} advances by 0.25 and then by 0.5. A moment when nothing is
        // visible adds only its separator, so "D", nothing, "C", nothing, nothing reads as "D  C
        // ".
        std::string out;
        double now = 0.0;
        for (double t : times) {
            rig.advance(t - now);
            now = t;
            out += (out.empty() ? "" : " ") + visible();
        }
        return out;
    }
};

TEST(TimedActivation, DelaysCountFromTheEnablingAndPairWithTheFirstOccurrence) {
    struct Case {
        const char* name;
        json fields;
        const char* expected;  // visible at 0.25, 0.75, 1.25, 2.5, 3.5 s
    };
    // In the first case B is due at 0.5 s and A at 1 s, so B shows from 0.75 on and A from 1.25.
    // In the missing-entry case B keeps its own 2 s; if the null entry were dropped before
    // pairing, B would take 0.5 s and already show at 0.75.
    const Case cases[] = {
        {"list order does not order the actions", {{"EnableObjects", {"A", "B"}}, {"EnableTime", {1.0, 0.5}}}, "D BD ABD ABD ABD"},
        {"a repeated entry takes the first time twice",
         {{"EnableObjects", {"A", "B", "A"}}, {"EnableTime", {1.0, 3.0, 3.0}}},
         "D D AD AD ABD"},
        {"a missing entry does not shift the pairing", {{"EnableObjects", {nullptr, "B"}}, {"EnableTime", {0.5, 2.0}}}, "D D D BD BD"},
        {"shown at 1 s and hidden at 2 s",
         {{"EnableObjects", {"C"}}, {"EnableTime", {1.0}}, {"DisableObjects", {"C", "D"}}, {"DisableTime", {2.0, 0.5}}},
         "D  C  "},
        {"surplus times are ignored", {{"EnableObjects", {"A"}}, {"EnableTime", {0.5, 9.0, 9.0}}}, "D AD AD AD AD"},
    };
    for (const Case& c : cases) {
        // Both components must give the same timeline for the same lists, so each case runs once
        // with each type.
        for (const char* type : {"EnableObjectAfterDelay", "SortEnableObjectAfterDelay"}) {
            SCOPED_TRACE(std::string(c.name) + " / " + type);
            Timed t(type, c.fields);
            t.show();
            EXPECT_EQ(t.timeline({0.25, 0.75, 1.25, 2.5, 3.5}), c.expected);
        }
    }
}

TEST(TimedActivation, AnEntryWithoutATimeIsReportedAndSkipped) {
    Timed t("EnableObjectAfterDelay", {{"EnableObjects", {"A", "B"}}, {"EnableTime", {0.5}}});
    t.show();
    // Waiting until 5 s shows that B is left out and not merely late. The one error names the
    // entry by its index in the list.
    EXPECT_EQ(t.timeline({1.0, 5.0}), "AD AD");
    ASSERT_EQ(t.rig.errors().size(), 1u);
    EXPECT_NE(t.rig.errors()[0].find("EnableObjects[1]"), std::string::npos) << t.rig.errors()[0];
}

TEST(TimedActivation, DelaysRunInRealTimeWhileTheTimeScaleIsZero) {
    Timed t("EnableObjectAfterDelay", {{"EnableObjects", {"A"}}, {"EnableTime", {2.0}}});
    // The scale is zero before the holder is shown, so a delay counted in scaled time would never
    // run out.
    t.rig.engine().time().setTimeScale(0.0f);
    t.show();
    EXPECT_EQ(t.timeline({1.9, 2.1}), "D AD");
}

TEST(TimedActivation, ShowingAgainRestartsEveryDelayAndTheFirstShowingsPendingActionsNeverHappen) {
    Timed t("EnableObjectAfterDelay", {{"EnableObjects", {"A"}}, {"EnableTime", {1.0}}});
    t.show();
    // The first showing is cut off halfway. Had its timer survived, A would appear 0.5 s after the
    // second showing, and the check at 0.9 s would find it.
    t.rig.advance(0.5);
    t.hide();
    t.show();
    EXPECT_EQ(t.timeline({0.9, 1.1}), "D AD") << "A appears 1 s after the second showing";
    // A is hidden by hand once its timer has fired, so a second timer still running would show it
    // again within the two seconds that follow.
    t.rig.object("A").SetActive(false);
    t.rig.advance(2.0);
    EXPECT_EQ(t.visible(), "D") << "no leftover timer of the first showing";
}

TEST(TimedActivation, DisablingOnlyTheComponentLeavesItsTimersRunning) {
    Timed t("EnableObjectAfterDelay", {{"EnableObjects", {"A"}}, {"EnableTime", {1.0}}});
    t.show();
    // Only the component is disabled and the holder stays active, so A still appears. Hiding the
    // holder is what cancels the timers.
    t.rig.get<EnableObjectAfterDelay>("Holder").setEnabled(false);
    EXPECT_EQ(t.timeline({1.1}), "AD");
}

TEST(TimedActivation, DisablingShowsOneObjectAndTheSortedKindAlsoHidesAnother) {
    // D is visible from the start, so hiding the holder must both add A and remove D, which leaves
    // "A" alone.
    const json fields = {{"isEnableObjectOnDisable", true}, {"EnableobjectOndisable", "A"},
                         {"isDisableOnDisable", true}, {"DisableobjectOndisable", "D"}};
    Timed sorted("SortEnableObjectAfterDelay", fields);
    sorted.show();
    sorted.hide();
    EXPECT_EQ(sorted.visible(), "A");

    // The plain kind is given only the object to show, so D stays visible beside A.
    Timed plain("EnableObjectAfterDelay", {{"isEnableObjectOnDisable", true}, {"EnableobjectOndisable", "A"}});
    plain.show();
    plain.hide();
    EXPECT_EQ(plain.visible(), "AD");

    // Both objects are assigned here but their flags are false, which shows that the flags decide
    // and not the presence of a target.
    Timed off("SortEnableObjectAfterDelay", {{"isEnableObjectOnDisable", false}, {"EnableobjectOndisable", "A"},
                                             {"isDisableOnDisable", false}, {"DisableobjectOndisable", "D"}});
    off.show();
    off.hide();
    EXPECT_EQ(off.visible(), "D") << "the flags are off";
}

TEST(TimedActivation, SceneBoundEventsAreRaisedAtTheirOwnDelays) {
    // Slot 0 has no binding (absent, skipped); slot 1 shows B, slot 2 shows C, each on its own time.
    const json bindings = {{"PlayEnvents[1]", json::array({{{"target", "B"}, {"setActive", true}}})},
                           {"PlayEnvents[2]", json::array({{{"target", "C"}, {"setActive", true}}})}};
    Timed t("SortEnableObjectAfterDelay", {{"EventCallTime", {0.1, 1.5, 0.5}}}, bindings);
    // The list has a place for the unbound slot 0 too, so the times of slots 1 and 2 stay paired
    // with their own events.
    EXPECT_EQ(t.rig.get<SortEnableObjectAfterDelay>("Holder").PlayEnvents.size(), 3u);
    t.show();
    // C is due at 0.5 s and B at 1.5 s, so the checks at 0.25, 1.0 and 2.0 s see neither, then C,
    // then both.
    EXPECT_EQ(t.timeline({0.25, 1.0, 2.0}), "D CD BCD");
    t.hide();
    t.show();
    t.rig.object("B").SetActive(false);
    // The second showing lasts 0.2 s, less than the 0.5 s of C and the 1.5 s of B. The two seconds
    // after it would be enough for both, so B staying hidden proves the cancelling. C is still
    // visible from the first showing.
    t.rig.advance(0.2);
    t.hide();
    t.rig.advance(2.0);
    EXPECT_EQ(t.visible(), "CD") << "deactivating the holder cancels the pending events";
}

}  // namespace
}  // namespace mr::screens
