#pragma once
// The state of the sandbox back end, and what the driver, the window overlays and tests do with
// it: change the scenario, act as the user on a shown ad or form, answer loads the scenario
// leaves pending, and read back what happened.
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/consent/Consent.h"
#include "sdk/core/CallbackDelivery.h"
#include "sdk/native/NativeBridge.h"
#include "sdk/remote/RemoteConfig.h"
#include "sdk/review/StoreReview.h"
#include "sdk/sandbox/Scenario.h"
#include "sdk/sandbox/SdkCall.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::sdk {

struct SandboxOptions;

// What the user does with the full-screen ad on screen.
enum class AdAction { Close, Reward, Click, Paid, FailShow, Impression };
std::optional<AdAction> adActionFromName(const std::string& name);

// What a shown full-screen ad looks like, for the window overlay.
struct ShownAd {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    double secondsLeft = 0;  // until the simulated user closes it; 0 when the user is the driver
    bool rewarded = false;   // a rewarded kind
    bool rewardEarned = false;
};

struct ShownBanner {
    std::string unit;
    AdPosition position = AdPosition::Bottom;
    int width = 0;
    int height = 0;
};

// A result of the sandbox's actions: ok, or an error code ("not_found", "bad_args") and message.
struct SandboxReply {
    bool ok = true;
    std::string code;
    std::string message;
    static SandboxReply success() { return {}; }
    static SandboxReply failure(std::string code, std::string message) { return {false, std::move(code), std::move(message)}; }
};

class Sandbox {
public:
    Sandbox(Engine& engine, SandboxOptions options);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    Ads& ads();
    Consent& consent();
    RemoteConfig& remoteConfig();
    Analytics& analytics();
    StoreReview& storeReview();
    NativeBridge& nativeBridge();
    CallbackThread callbackThread() const;

    // Delivers what is due at the frame clock's current time (called at the end of each frame).
    void frameEnded();

    // The running scenario, and a merge into it (as mergeScenario). A change of "thread" takes
    // effect for callbacks that become due from then on.
    Scenario scenario() const;
    bool mergeScenario(const nlohmann::json& patch, std::string& error);
    // The same, typed: the whole scenario, or a change made to it in place (under the sandbox's
    // lock: `change` touches only the scenario it is handed).
    void setScenario(Scenario scenario);
    void changeScenario(const std::function<void(Scenario&)>& change);

    // The user's action on the ad of `format` on screen.
    SandboxReply act(AdFormat format, AdAction action);
    // Answers the oldest pending load of `format` (fill "none") with an ad, an error (`message`,
    // "No fill" when empty) or neither; `bad_args` for Fill::None.
    SandboxReply completeLoad(AdFormat format, Fill fill, const std::string& message = {});
    SandboxReply completeBannerLoad(Fill fill, const std::string& message = {});
    // Closes the consent form waiting for the driver: dismissed without `error`, else failed
    // with it ("The consent form failed." when empty).
    SandboxReply completeConsent(const std::optional<std::string>& error);
    // Ends the fetch waiting for the driver ("answered by the driver" as the reason of a failure
    // given none).
    SandboxReply completeRemote(FetchStatus status, const std::string& reason = {});
    // The driver's forms of the four above: `with` names the answer ("ad", "error" or "empty";
    // "dismiss" or "error"; "succeeded", "failed" or "cancelled"), `bad_args` for any other.
    SandboxReply completeLoad(AdFormat format, const std::string& with, const std::string& message);
    SandboxReply completeBannerLoad(const std::string& with, const std::string& message);
    SandboxReply completeConsent(const std::string& with, const std::string& message);
    SandboxReply completeRemote(const std::string& with, const std::string& message);
    // The review sheet waiting for the driver or the player: closes it.
    SandboxReply closeReviewSheet();
    // A sample ad shown as if a placement had loaded and shown it, to look at the overlays
    // (screenshots, QA); the scenario's user handles it as any other. `not_found` for a
    // full-screen sample while another ad is on screen.
    SandboxReply showSample(AdFormat format, const std::string& unit);
    // A sample banner view, built and loaded as a placement would.
    SandboxReply showSampleBanner(const std::string& unit, AdSize size, AdPosition position);
    // What `sandbox {"state": true}` returns (see docs/automation.md).
    nlohmann::json state() const;

    // For the window overlays.
    std::optional<ShownAd> shownAd() const;
    std::vector<ShownBanner> shownBanners() const;
    bool consentFormShown() const;
    bool reviewSheetShown() const;
    // The player closed the overlay on top (ad, consent form or review sheet): false if none.
    bool closeTopOverlay();

    // Analytics events numbered above `since`, as `morphrace analytics` lists them; `next` gets
    // the number to ask from next time. At most `limit`: ask again from `next` for more.
    std::vector<StoredEvent> analyticsSince(std::int64_t since, std::int64_t* next = nullptr, std::size_t limit = 100000) const;
    // The calls the app made into the SDKs, oldest first (the newest thousand or so), and the
    // remote defaults it registered last, in its order.
    std::vector<SdkCall> calls() const;
    RemoteDefaults remoteDefaults() const;
    // The analytics store itself (its install id, launch number, outbox).
    EventStore& eventStore();
    // An HTTP fetch of remote values is under way in real time (its answer not yet taken up by
    // a frame end).
    bool remoteFetchInFlight() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace mr::sdk
