#pragma once
// Inside the sandbox: the state every stand-in shares, one lock over it, and the timeline of
// what becomes due when. Work is scheduled with a latency in real seconds of the frame clock;
// at the end of each frame the main thread runs what is due, and each piece hands the app's
// callback to the delivery the scenario names (main-thread queue or worker). Nothing of the app
// is ever called with the lock held.
#include "engine/core/UtcTime.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/core/CallbackDelivery.h"
#include "sdk/sandbox/RemoteSource.h"
#include "sdk/sandbox/Scenario.h"
#include "sdk/sandbox/SdkCall.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::sdk {

struct AdState {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    bool loaded = false;     // delivered to the app
    bool spent = false;      // shown once
    bool destroyed = false;
};

struct OnScreenAd {
    std::shared_ptr<FullScreenAd> ad;
    AdState* state = nullptr;
    RewardCallback reward;
    bool rewarded = false;
    bool rewardEarned = false;
    double shownAt = 0;
    double watchEnds = 0;
    std::uint64_t token = 0;
};

struct FormatCounts {
    int loads = 0;
    int pending = 0;
    int shows = 0;
    int destroyed = 0;
    int closes = 0;          // shown ads the user closed
    int rewardedCloses = 0;  // of those, the ones whose reward had been granted
    std::string unit;
    // The loaded ads the app still holds, with their states (read only while the ad is held).
    struct Live {
        std::weak_ptr<FullScreenAd> ad;
        const AdState* state = nullptr;
    };
    std::vector<Live> live;
    // Adds a loaded ad, first dropping the ones the app has let go (lock held), so the list
    // holds no more than the ads alive.
    void keepLive(const std::shared_ptr<FullScreenAd>& ad, const AdState& state);
    // Loads the scenario leaves to the driver (fill "none"), oldest first: answered with a fill
    // and a message.
    std::deque<std::function<void(Fill, const std::string&)>> waiting;
};

struct BannerRecord {
    std::int64_t id = 0;  // 1, 2, 3... in the order built
    std::string unit;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    bool destroyed = false;
};

struct Core : std::enable_shared_from_this<Core> {
    Core(Engine& engine, Scenario scenario);
    ~Core();
    // Joins the fetch threads and drops everything still waiting (scheduled work, loads left to
    // the driver...), whose closures hold the core: called when the sandbox goes.
    void shutdown();

    Engine& engine;
    std::thread::id mainThread;
    mutable std::mutex mutex;
    Scenario scenario;
    double now = 0;     // frame clock (real seconds since start-up) at the last frame's end
    UtcTime utcNow;     // wall clock at the same moment

    // --- timeline
    struct Item {
        double due = 0;
        std::uint64_t seq = 0;
        std::function<void()> run;
    };
    std::vector<Item> timeline;
    std::uint64_t nextSeq = 0;
    // Runs `work` on the main thread at the first frame end `latency` seconds from now.
    void schedule(double latency, std::function<void()> work);
    // Hands an app callback to the delivery of the scenario's thread.
    void deliver(std::function<void()> callback);
    void frameEnded();
    // The frame clock now: the engine's on the main thread, the last frame end's elsewhere.
    double clockNow() const;  // lock held

    MainThreadDelivery mainDelivery;
    std::unique_ptr<WorkerDelivery> worker;

    // --- ads
    bool initRequested = false;
    int initCalls = 0;
    bool initialized = false;
    std::map<AdFormat, FormatCounts> formats;
    std::optional<OnScreenAd> onScreen;
    std::uint64_t nextToken = 0;
    // The banner views not destroyed (on screen or loading; a view the app lets go without
    // destroying it stays, as a real SDK's would) and the newest kDestroyedBannersKept destroyed
    // ones, in the order built: a long session builds and destroys views every level.
    static constexpr std::size_t kDestroyedBannersKept = 32;
    std::deque<std::shared_ptr<BannerRecord>> banners;
    std::int64_t bannersBuilt = 0;
    // Drops the oldest destroyed records beyond the bound (lock held).
    void forgetOldDestroyedBanners();
    std::deque<std::function<void(Fill, const std::string&)>> waitingBanners;
    std::vector<std::shared_ptr<BannerView>> samples;  // sample views kept alive for the overlay
    // Ends the ad on screen (token must match): grants the reward when `reward`, then closes.
    void finishShow(std::uint64_t token, bool reward);  // lock not held

    // --- consent
    bool consentUpdated = false;
    int consentUpdates = 0;
    ConsentStatus consentStatus = ConsentStatus::Unknown;
    bool consentFormAvailable = false;
    int formLoads = 0;
    int formShows = 0;
    bool formShown = false;
    std::function<void(std::optional<FormError>)> formDismissed;

    // --- remote
    RemoteDefaults remoteDefaults;
    nlohmann::json fetched;  // null until a fetch brought values
    nlohmann::json active = nlohmann::json::object();
    int dependencyChecks = 0;
    int fetches = 0;
    int fetchesFromCache = 0;
    int activations = 0;
    std::string lastFetch;  // "succeeded", "failed (reason)", ...
    std::string remoteSource;  // "" scenario, else file or URL
    std::filesystem::path dataDir;
    std::function<void(FetchStatus, const std::string&)> waitingFetch;
    // Fetches from an endpoint, each on a detached thread that holds only its HttpFetch: checked
    // at each frame end, given up at their deadline and when the core goes, never waited for.
    struct HttpPending {
        std::shared_ptr<HttpFetch> fetch;
        std::string url;
        std::chrono::steady_clock::time_point deadline;
        std::chrono::milliseconds allowed{0};
        std::function<void(const RemoteAnswer&)> finish;
    };
    std::vector<HttpPending> httpPending;
    int fetchesFinished = 0;      // fetches whose outcome was handed to the app
    int activationsAnswered = 0;  // activations whose callback has run

    // --- review
    int reviewRequests = 0;
    int reviewLaunches = 0;
    bool reviewSheetShown = false;
    std::function<void()> reviewSheetClose;

    // --- native
    std::vector<std::pair<std::string, std::string>> nativeCalls;

    // --- what the app asked of the SDKs, oldest first; a long session keeps the newest
    // kCallsKept
    static constexpr std::size_t kCallsKept = 1024;
    std::deque<SdkCall> calls;
    std::int64_t frame = 0;  // the frame count at the last frame's end
    // Notes a call, in the frame it is made in on the main thread, else the last frame end's
    // (lock held).
    void note(std::string what);

    // --- analytics
    std::unique_ptr<EventStore> events;
    std::string appVersion;
    std::function<std::int32_t()> currentLevel;
    EventContext context;  // as of the last frame end, for events raised off the main thread
    int contextSceneHandle = 0;  // the active scene's handle when `context` last took its name
    // The context now: read live on the main thread, else the last frame end's (lock held).
    EventContext contextNow() const;
};

}  // namespace mr::sdk
