/*
 * Gives the scenario functions fixed answers: both merges refuse with "not yet" and leave the
 * scenario alone, and toJson returns an empty object. Scenario.cpp defines these functions too, so
 * a program can link only one of the two.
 */
#include "sdk/sandbox/Scenario.h"

namespace mr::sdk {

FullScreenScenario& AdsScenario::of(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return interstitial;
    case AdFormat::Rewarded: return rewarded;
    case AdFormat::RewardedInterstitial: return rewardedInterstitial;
    case AdFormat::AppOpen: return appOpen;
    }
    return interstitial;
}
const FullScreenScenario& AdsScenario::of(AdFormat format) const { return const_cast<AdsScenario&>(*this).of(format); }
// Member initialisers only, so no format has a payment.
Scenario Scenario::defaults() { return {}; }
bool mergeScenario(Scenario&, const nlohmann::json&, std::string& error) {
    error = "not yet";
    return false;
}
bool mergeScenarioFile(Scenario&, const std::string&, std::string& error) {
    error = "not yet";
    return false;
}
nlohmann::json toJson(const Scenario&) { return nlohmann::json::object(); }
const char* toString(Fill) { return "ad"; }
const char* toString(UserAction) { return "watch"; }

}  // namespace mr::sdk
