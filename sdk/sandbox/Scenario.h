#pragma once
// The sandbox's script: how each SDK answers, after what latency, on which thread, and what the
// simulated user does with a shown ad. Read from JSON (assets/sandbox/default.json is the
// shipped one); a partial file or a driver `sandbox {"set": ...}` merges over what is there.
// Unknown keys and wrong types are refused with a message naming the key.
#include "sdk/consent/Consent.h"
#include "sdk/core/CallbackDelivery.h"
#include "sdk/ads/FullScreenAds.h"
#include "sdk/remote/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace mr::sdk {

// How a load is answered: with an ad, with an error (`message`), with neither, or not until the
// driver completes it.
enum class Fill { Ad, Error, Empty, None };
// What the simulated user does with a shown full-screen ad.
enum class UserAction { Watch, CloseEarly, Click, Driver };
// What the simulated user does with the consent form and the review sheet.
enum class SheetUser { Dismiss, Driver };

struct PaidScenario {
    std::string currency = "USD";
    std::int64_t value = 0;
};

struct InitScenario {
    double latency = 0.1;
    bool answer = true;  // false: initialisation never completes
};

struct BannerScenario {
    Fill fill = Fill::Ad;
    double latency = 0.3;
    std::string message = "No fill";
    std::optional<PaidScenario> paid;
};

struct FullScreenScenario {
    Fill fill = Fill::Ad;
    double latency = 0.5;
    std::string message = "No fill";
    UserAction user = UserAction::Watch;
    double watch_seconds = 3;
    bool fail_show = false;
    std::optional<PaidScenario> paid;
};

struct AdsScenario {
    InitScenario init;
    BannerScenario banner;
    FullScreenScenario interstitial;
    FullScreenScenario rewarded;
    FullScreenScenario rewardedInterstitial;
    FullScreenScenario appOpen;

    FullScreenScenario& of(AdFormat format);
    const FullScreenScenario& of(AdFormat format) const;
};

struct ConsentScenario {
    double latency = 0.1;
    std::optional<std::string> update_error;
    bool form_available = false;
    std::optional<std::string> form_error;
    ConsentStatus status = ConsentStatus::NotRequired;
    std::optional<std::string> show_error;
    SheetUser user = SheetUser::Dismiss;
};

struct RemoteScenario {
    double latency = 0.2;
    DependencyStatus dependencies = DependencyStatus::Available;
    // FetchStatus, or nullopt for "none": the fetch waits for the driver.
    std::optional<FetchStatus> fetch = FetchStatus::Succeeded;
    std::optional<std::string> activate_error;
    // Key to boolean, number or text.
    nlohmann::json values = nlohmann::json::object();
};

struct ReviewScenario {
    double latency = 0.1;
    int request_error = 0;
    int launch_error = 0;
    SheetUser user = SheetUser::Dismiss;
};

struct Scenario {
    CallbackThread thread = CallbackThread::Main;
    AdsScenario ads;
    ConsentScenario consent;
    RemoteScenario remote;
    ReviewScenario review;

    // The shipped default (the same as assets/sandbox/default.json): every request succeeds after
    // short latencies and the user watches every full-screen ad to its end.
    static Scenario defaults();
};

// Merges `patch` (an object of the scenario's shape, any subset of keys) into `scenario`. On a
// bad key or value returns false with `error` naming it ("ads.banner.fill: expected ...") and
// leaves `scenario` unchanged.
bool mergeScenario(Scenario& scenario, const nlohmann::json& patch, std::string& error);
// Reads a scenario file and merges it into `scenario`; false with `error` ("FILE: ...") if the
// file cannot be read, is not JSON or has a bad key.
bool mergeScenarioFile(Scenario& scenario, const std::string& file, std::string& error);
nlohmann::json toJson(const Scenario& scenario);
// Remote values: an object of non-empty keys to booleans, numbers or texts. False with `error`
// (": expected ..." or "KEY: expected ...") otherwise.
bool checkRemoteValues(const nlohmann::json& values, std::string& error);

const char* toString(Fill fill);
const char* toString(UserAction user);

}  // namespace mr::sdk
