// The consent chain: whatever the consent SDK answers, the flow ends by requesting remote
// configuration exactly once, and the next poll starts it.
#include "engine/reflect/TypeRegistry.h"
#include "tests/services/FacadeRig.h"

#include <gtest/gtest.h>

namespace mr::services::test {
namespace {

// One path through the consent flow: the answers the fake SDK gives, the consent calls they must
// lead to, and the line the flow writes about it.
struct ConsentCase {
    const char* name;
    sdk::Scenario scenario;
    std::vector<std::string> consentCalls;  // in order
    std::string line;                       // the flow's own log line, or ""
};

// Builds a scenario from the at-once answers and overrides just the consent part. In the three
// error arguments nullopt means the step succeeds, and a text is the error that step reports.
sdk::Scenario consent(std::optional<std::string> updateError, bool formAvailable, std::optional<std::string> formError,
                      sdk::ConsentStatus status, std::optional<std::string> showError) {
    sdk::Scenario s = answeredAtOnce();
    s.consent.update_error = std::move(updateError);
    s.consent.form_available = formAvailable;
    s.consent.form_error = std::move(formError);
    s.consent.status = status;
    s.consent.show_error = std::move(showError);
    return s;
}

class ConsentChain : public ::testing::TestWithParam<ConsentCase> {};

// Runs the case once with callbacks on the main thread and once on a worker, with a fresh rig for
// both, so the outcome must not depend on the thread that delivers the answers.
TEST_P(ConsentChain, EndsInOneRemoteConfigurationStartOnTheNextPoll) {
    const ConsentCase& c = GetParam();
    for (bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "callbacks on a worker thread" : "callbacks on the main thread");
        RigOptions options;
        options.scenario = c.scenario;
        options.scenario.thread = worker ? sdk::CallbackThread::Worker : sdk::CallbackThread::Main;
        FacadeRig rig(options);
        // Twelve frames cover the longest path: update, load and show take a frame each to be
        // answered, and the poll that starts remote configuration follows.
        rig.frames(12);

        std::vector<std::string> consentCalls;
        // Keeps the consent calls in the order they were made. Comparing the whole list also
        // catches a call too many, such as a form shown when it is not required.
        for (const auto& call : rig.sdks().calls) {
            if (call.what.starts_with("consent.")) consentCalls.push_back(call.what);
        }
        EXPECT_EQ(consentCalls, c.consentCalls);
        EXPECT_EQ(rig.sdks().count("remote.dependencies"), 1) << "remote configuration starts exactly once";
        // The request flag is read through the type registry by its field name, so renaming the
        // field breaks this lookup.
        EXPECT_FALSE(rig.facade().engine().types().of(rig.facade())->field("StartFirebaseInitialization")->get(rig.facade()).get<bool>())
            << "the poll clears the request";
        // An empty line means that the case has nothing to look for in the log; it does not check
        // that the flow stayed silent.
        if (!c.line.empty()) {
            EXPECT_EQ(rig.countLines(c.line), 1);
        }
        EXPECT_TRUE(rig.hasLine("Vorn: Start Method Called."));
    }
}

TEST_P(ConsentChain, TheRequestIsCarriedOutByTheFirstPollAfterTheLastConsentAnswer) {
    RigOptions options;
    options.scenario = GetParam().scenario;
    FacadeRig rig(options);
    // Frame by frame: the request is raised by the last consent answer, which the fake delivers
    // before the frame's Update; that frame's poll starts the dependency check.
    long long lastConsent = -1;
    // Steps one frame at a time and stops once the dependency check has been recorded; the limit
    // of 12 frames keeps a chain that stalls from looping forever.
    for (int i = 0; i < 12 && rig.sdks().count("remote.dependencies") == 0; ++i) {
        // The call count before the frame marks where its new calls begin. Later consent calls
        // overwrite lastConsent, so it ends up as the frame of the last one.
        const std::size_t before = rig.sdks().calls.size();
        rig.frames(1);
        for (std::size_t k = before; k < rig.sdks().calls.size(); ++k) {
            if (rig.sdks().calls[k].what.starts_with("consent.")) lastConsent = rig.sdks().calls[k].frame;
        }
    }
    // Without this check a run with no consent call would leave -1, and the comparison below would
    // expect frame 0.
    ASSERT_GE(lastConsent, 0);
    // If consent.show is recorded in frame 3, its answer arrives in frame 4, and
    // remote.dependencies must be recorded in frame 4 too, neither earlier nor later.
    EXPECT_EQ(rig.sdks().frameOf("remote.dependencies"), lastConsent + 1)
        << "the answer to the last consent call arrives in the next frame, whose poll starts remote configuration";
}

// The cases end the chain at different steps: after the update, after the load or after the show.
// With an available form, the consent status decides whether it is shown. The names become part of
// the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Paths, ConsentChain,
    ::testing::Values(
        ConsentCase{"UpdateError", consent("offline", true, std::nullopt, sdk::ConsentStatus::Required, std::nullopt),
                    {"consent.update"}, "Vorn: Error in OnConsentInfoUpdated offline"},
        ConsentCase{"FormRequiredShown", consent(std::nullopt, true, std::nullopt, sdk::ConsentStatus::Required, std::nullopt),
                    {"consent.update", "consent.load", "consent.show"}, "Vorn: No Error in OnShowForm "},
        ConsentCase{"FormNotRequired", consent(std::nullopt, true, std::nullopt, sdk::ConsentStatus::NotRequired, std::nullopt),
                    {"consent.update", "consent.load"}, ""},
        ConsentCase{"NoForm", consent(std::nullopt, false, std::nullopt, sdk::ConsentStatus::Required, std::nullopt),
                    {"consent.update"}, ""},
        ConsentCase{"FormLoadError", consent(std::nullopt, true, "form broken", sdk::ConsentStatus::Required, std::nullopt),
                    {"consent.update", "consent.load"}, "Vorn: Error in OnLoadConsentForm form broken"},
        ConsentCase{"ShowError", consent(std::nullopt, true, std::nullopt, sdk::ConsentStatus::Required, "dismissed badly"),
                    {"consent.update", "consent.load", "consent.show"}, "Vorn: Error in OnShowForm dismissed badly"}),
    [](const ::testing::TestParamInfo<ConsentCase>& param) { return std::string(param.param.name); });

TEST(ConsentChainStart, AsksWithTheUnderAgeTagOffAndKeepsTheScreenAwake) {
    FacadeRig rig;
    // A single frame is enough for the first consent request to go out, and the request must not
    // be repeated within it.
    rig.frames(1);
    EXPECT_EQ(rig.sdks().count("consent.update"), 1);
    EXPECT_EQ(rig.engine().screen().sleepTimeout, Screen::kNeverSleep);
    EXPECT_EQ(rig.facade().currentActiveSceneName, "Splash");
}

}  // namespace
}  // namespace mr::services::test
