/*
 * Walks the remote configuration client through a chain in which each answer starts the next step,
 * and ends by copying the remote values into the facade and the managers. The answers arrive
 * through sdkCallback, so every step runs on the main thread and is dropped if this object has
 * gone. Two pieces of state link the chain to the other calls: defaults_, filled once the
 * dependencies are available, and _FirebaseOkToUse, raised once the client has taken those
 * defaults. The typed getters and the analytics calls test that flag, so they work before the
 * fetch has finished and even when no fetch is made.
 */
#include "services/VornFirebase.h"

#include "engine/core/Engine.h"
#include "services/RemoteValueText.h"
#include "services/VornUtility.h"
#include "services/ports/VornBannersPort.h"
#include "services/ports/VornOpenAdsPort.h"
#include "services/ports/VornReviewPort.h"

namespace mr::services {

namespace {

// The remote key names, in the order the defaults are registered.
constexpr const char* kEnableLogs = "SDKEnableLogs";
constexpr const char* kTestMode = "SDKTestMode";
constexpr const char* kDoubleBannerAds = "SDKDoubleBannerAds";
constexpr const char* kEnableOpenAds = "SDKEnableOpenAds";
constexpr const char* kMultipleOpenAds = "SDKMultipleOpenAds";
constexpr const char* kEnableQualityControl = "SDKEnableQualityControl";
// The spelling is irregular: an underscore here, a small letter after the prefix in others, no
// prefix on the last. The same constants serve both registering and reading, so a key has to be
// changed here and not at its uses.
constexpr const char* kAdTimerInter = "SDK_adTimerInter";
constexpr const char* kEnableInAppReview = "SDKEnableInAppReview";
constexpr const char* kIsBannerAdaptive = "SDKisBannerAdaptive";
constexpr const char* kEnableFirebaseLogs = "SDKEnableFirebaseLogs";
constexpr const char* kMaxWaitToShowOpenAd = "SDKmaxWaitToShowOpenAd";
constexpr const char* kUserReviewLevelNo = "UserReviewLevelNo";

// These two defaults are constants and are not read from the facade or a manager. The facade's
// UserReviewLevelNo starts at 0, for example, while 5 is what gets registered.
constexpr std::int32_t kDefaultMaxWaitToShowOpenAd = 7;
constexpr std::int32_t kDefaultUserReviewLevelNo = 5;

// The low 32 bits of a remote integer, as a signed value (well defined for every input).
std::int32_t low32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

// alive_ owns a small heap cell holding this pointer. Callbacks receive weak references to the
// cell, which expire when this object is destroyed, so a late answer finds nothing to call.
VornFirebase::VornFirebase(Engine& engine) : engine_(engine), alive_(std::make_shared<VornFirebase*>(this)) {}

VornFirebase& VornFirebase::Instance(Engine& engine) {
    if (VornFirebase* existing = engine.slots().find<VornFirebase>()) return *existing;
    return engine.slots().add(std::make_unique<VornFirebase>(engine));
}

void VornFirebase::log(std::string_view msg) {
    if (VornUtility* facade = VornUtility::Instance()) facade->log(msg);
}

// The callback holds alive_ weakly, so a pending SDK call does not prolong this object's life. The
// step is copied into the wrapper and receives the arguments as lvalues, which lets it take them
// by value or by const reference.
template <class... Args, class Fn>
std::function<void(Args...)> VornFirebase::sdkCallback(const char* what, Fn step) {
    return engine_.mainThread().callbackOnMainThread<Args...>(std::weak_ptr<VornFirebase*>(alive_), what,
                                                              [step](VornFirebase* self, auto&... args) { step(*self, args...); });
}

sdk::Platform* VornFirebase::platform() const { return sdk::platformOf(engine_); }

void VornFirebase::InitializeFirebase() {
    sdk::Platform* sdks = platform();
    if (!sdks) return;
    // Each answer is handled on the main thread: it reads and writes the facade and the managers.
    sdks->remoteConfig().checkAndFixDependencies(sdkCallback<sdk::DependencyStatus>(
        "VornFirebase::onDependencies", [](VornFirebase& self, sdk::DependencyStatus status) { self.onDependencies(status); }));
}

// When the dependencies are missing the chain ends here and FetchComplete will not run, so the
// app-open start is signalled at once instead of waiting for remote values.
void VornFirebase::onDependencies(sdk::DependencyStatus status) {
    VornUtility* facade = VornUtility::Instance(engine_);
    if (status != sdk::DependencyStatus::Available) {
        engine_.log().error(std::string("Could not resolve all Firebase dependencies: ") + sdk::toString(status));
        // Nothing in this class sets the flag back, so a later successful run would still stop
        // before the fetch.
        if (facade) facade->GetValuesFromFirebase = false;
        signalOpenAdStart();
        return;
    }
    sdk::Platform* sdks = platform();
    if (!facade || !sdks) return;
    // This must come before setDefaults, which dereferences defaults_; the optional is empty until
    // buildDefaults fills it.
    buildDefaults(*facade);
    sdks->remoteConfig().setDefaults(
        *defaults_, sdkCallback<>("VornFirebase::onDefaultsRegistered", [](VornFirebase& self) { self.onDefaultsRegistered(); }));
}

// Takes a snapshot of the values in force now, so what the scene configured becomes the registered
// default for each key, apart from the two constants.
void VornFirebase::buildDefaults(VornUtility& facade) {
    const VornOpenAdsPort* open = facade.openAds();
    const VornReviewPort* review = facade.reviewManager();
    const VornBannersPort* banners = facade.banners();
    // A manager that is not in the scene contributes the value it starts with.
    const bool multipleOpenAds = open ? open->ShowMultipleOpenAds : true;
    const bool inAppReview = review ? review->EnableInAppReview : false;
    const bool bannerAdaptive = banners ? banners->isBannerAdaptive : true;

    RemoteDefaults d;
    d.set(kEnableLogs, facade.EnableLogs.load());
    d.set(kTestMode, facade.EnableTestMode);
    d.set(kDoubleBannerAds, facade.DoubleBannerAds);
    d.set(kEnableOpenAds, facade.EnableOpenAds);
    d.set(kMultipleOpenAds, multipleOpenAds);
    d.set(kEnableQualityControl, facade.EnableQualityControl.load());
    d.set(kAdTimerInter, facade.adTimerInter);
    d.set(kEnableInAppReview, inAppReview);
    d.set(kIsBannerAdaptive, bannerAdaptive);
    d.set(kEnableFirebaseLogs, facade.enableFirebaseLogs.load());
    d.set(kMaxWaitToShowOpenAd, kDefaultMaxWaitToShowOpenAd);
    d.set(kUserReviewLevelNo, kDefaultUserReviewLevelNo);
    // The set is built in a local and moved in whole. A second run therefore replaces everything,
    // including entries added through addCustomRemoteValuesToDefaults.
    defaults_ = std::move(d);
}

void VornFirebase::onDefaultsRegistered() {
    // Raised before the fetch, so getters and analytics can already be used while the remote
    // values are on their way.
    _FirebaseOkToUse.store(true);
    log("Firebase is ready");
    VornUtility* facade = VornUtility::Instance(engine_);
    sdk::Platform* sdks = platform();
    // With GetValuesFromFirebase off the chain ends here: the client is ready, but the facade and
    // the managers keep their own values.
    if (!facade || !facade->GetValuesFromFirebase || !sdks) return;
    sdks->remoteConfig().fetch(
        std::chrono::seconds(kFetchCacheExpirySeconds),
        sdkCallback<const sdk::FetchResult&>("VornFirebase::onFetched",
                                             [](VornFirebase& self, const sdk::FetchResult& fetchTask) { self.onFetched(fetchTask); }));
}

// The fetch result is not examined: activation follows a failed fetch too. It is captured by copy
// because the reference ends with this call, while the activation answer comes later.
void VornFirebase::onFetched(const sdk::FetchResult& fetchTask) {
    sdk::Platform* sdks = platform();
    if (!sdks) return;
    sdks->remoteConfig().activate(sdkCallback<bool, std::optional<sdk::ActivateError>>(
        "VornFirebase::FetchComplete", [fetchTask](VornFirebase& self, bool /*activated*/, const std::optional<sdk::ActivateError>& error) {
            if (error) return;  // nothing is applied and the app-open start-up is not signalled
            self.FetchComplete(fetchTask);
        }));
}

void VornFirebase::FetchComplete(const sdk::FetchResult& /*fetchTask*/) {
    sdk::Platform* platform = this->platform();
    VornUtility* facade = VornUtility::Instance(engine_);
    if (!platform || !facade) return;
    const sdk::RemoteConfig& remote = platform->remoteConfig();
    auto remoteBool = [&remote](const char* key) { return remote.getValue(key).booleanValue(); };
    auto remoteLong = [&remote](const char* key) { return remote.getValue(key).longValue(); };
    VornOpenAdsPort* open = facade->openAds();
    VornBannersPort* banners = facade->banners();
    VornReviewPort* review = facade->reviewManager();

    // Read in this order; the managers that are not in the scene are skipped, and the line below
    // shows what the client holds for them.
    facade->EnableLogs.store(remoteBool(kEnableLogs));
    facade->EnableTestMode = remoteBool(kTestMode);
    facade->DoubleBannerAds = remoteBool(kDoubleBannerAds);
    facade->EnableOpenAds = remoteBool(kEnableOpenAds);
    const bool multipleOpenAds = remoteBool(kMultipleOpenAds);
    if (open) open->ShowMultipleOpenAds = multipleOpenAds;
    facade->EnableQualityControl.store(remoteBool(kEnableQualityControl));
    // Only the low 32 bits are kept, so a remote 4294967326 (2^32 + 30) becomes 30, and 2147483648
    // becomes -2147483648.
    facade->adTimerInter = low32(remoteLong(kAdTimerInter));
    const bool bannerAdaptive = remoteBool(kIsBannerAdaptive);
    if (banners) banners->isBannerAdaptive = bannerAdaptive;
    facade->enableFirebaseLogs.store(remoteBool(kEnableFirebaseLogs));
    // Whole numbers convert to float exactly up to 16777216; larger ones may be rounded.
    const auto maxWait = static_cast<float>(remoteLong(kMaxWaitToShowOpenAd));
    if (open) open->maxWaitToShowOpenAd = maxWait;
    facade->UserReviewLevelNo = low32(remoteLong(kUserReviewLevelNo));
    const bool inAppReview = remoteBool(kEnableInAppReview);
    if (review) review->EnableInAppReview = inAppReview;

    // EnableLogs already holds the remote value here, so a remote false suppresses this summary
    // too.
    log("FirebaseFetchData:Complete: EnableLogs:" + boolText(facade->EnableLogs.load()) +
        " TestMode:" + boolText(facade->EnableTestMode) + " MoreBanner: " + boolText(facade->DoubleBannerAds) +
        " MultipleOpenAds: " + boolText(multipleOpenAds) + " QC: " + boolText(facade->EnableQualityControl.load()) +
        " OAds:" + boolText(facade->EnableOpenAds) + "AdTimer: " + std::to_string(facade->adTimerInter) +
        "S isBannerAdaptive" + boolText(bannerAdaptive) + " enableFirebaseLogs:" +
        boolText(facade->enableFirebaseLogs.load()) + " maxWaitToShowOpenAd:" + shortestDecimal(maxWait) +
        " EnableReview:" + boolText(inAppReview) + "UserReviewLevelNo:" + std::to_string(facade->UserReviewLevelNo));

    // Moves the gate's reference point back by one full interval, so the wait counts as served.
    // With adTimerInter 30, a reference of 12:00:00 becomes 11:59:30, and at 12:00:01 the elapsed
    // 31 seconds exceed 30. SDK callbacks may write the time concurrently: a failed exchange
    // reloads reference, and the subtraction is redone from the newer value. Each further call of
    // FetchComplete moves the point back again.
    UtcTime reference = facade->lastAdShownTime.load();
    while (!facade->lastAdShownTime.compare_exchange_weak(reference, reference.plusSeconds(-static_cast<double>(facade->adTimerInter)))) {
    }
    // Signalled last, so the app-open manager finds ShowMultipleOpenAds and maxWaitToShowOpenAd
    // already updated when it sees the flag.
    signalOpenAdStart();
}

void VornFirebase::signalOpenAdStart() {
    VornUtility* facade = VornUtility::Instance(engine_);
    if (!facade) return;
    if (VornOpenAdsPort* open = facade->openAds()) open->CallFromFirebase_StartOpenAdFuntionality.store(true);
}

// ---- Getters ----

template <class V, class Read, class Print>
V VornFirebase::remoteValue(const std::string& key, V DefaultValue, Read read, Print print) {
    // DefaultValue is returned, without a log line, only while the client is not ready or there is
    // no back end. After that the client's answer is used as it is, even for a key that was never
    // registered.
    sdk::Platform* sdks = platform();
    if (!canUseFirebase() || !sdks) return DefaultValue;
    V value = read(sdks->remoteConfig().getValue(key));
    log("Getting Remote Value for Key: " + key + " Value:" + print(value));
    return value;
}

std::int64_t VornFirebase::getRemoteLong(const std::string& key, std::int64_t DefaultValue) {
    return remoteValue(
        key, DefaultValue, [](const sdk::RemoteValue& v) { return v.longValue(); },
        [](std::int64_t v) { return std::to_string(v); });
}

bool VornFirebase::getRemoteValuebool(const std::string& key, bool DefaultValue) {
    return remoteValue(
        key, DefaultValue, [](const sdk::RemoteValue& v) { return v.booleanValue(); }, [](bool v) { return boolText(v); });
}

double VornFirebase::getValueDouble(const std::string& key, double DefaultValue) {
    return remoteValue(
        key, DefaultValue, [](const sdk::RemoteValue& v) { return v.doubleValue(); },
        [](double v) { return shortestDecimal(v); });
}

std::string VornFirebase::getValueString(const std::string& key, const std::string& DefaultValue) {
    return remoteValue(
        key, DefaultValue, [](const sdk::RemoteValue& v) { return v.stringValue(); },
        [](const std::string& v) { return v; });
}

void VornFirebase::addCustomRemoteValuesToDefaults(const CustomRemoteValuesFunction& customRemoteValuesFuntion) {
    // Both are tested because setFirebaseOkToUse can raise the flag while defaults_ is still
    // empty, and the optional is dereferenced below.
    if (!defaults_ || !canUseFirebase()) {
        log("CustomRemote Funtion is Null, is this intentional?");
        return;
    }
    if (customRemoteValuesFuntion) customRemoteValuesFuntion(*defaults_);
    log("CustomRemoteValuesAdded");
}

// ---- Analytics ----

sdk::Analytics* VornFirebase::openAnalytics() {
    // Looks at the stored facade only. With none stored, the first gate counts as open and
    // readiness alone decides.
    VornUtility* facade = VornUtility::Instance();
    if (facade && !facade->enableFirebaseLogs.load()) {
        log("Firebase Custom Logs are Disabled. No Custom event will be logged.");
        return nullptr;
    }
    sdk::Platform* sdks = platform();
    if (!canUseFirebase() || !sdks) {
        log("Firebase is not Ready to use for Analytics.");
        return nullptr;
    }
    return &sdks->analytics();
}

void VornFirebase::logSimpleEvent(const std::string& eventName) {
    sdk::Analytics* analytics = openAnalytics();
    if (!analytics) return;
    analytics->logEvent(eventName);
    log("FBEvent Loged: " + eventName);
}

void VornFirebase::logParameterizedEvent(const std::string& eventName, const std::string& parameterName,
                                         const std::string& parameterValue) {
    sdk::Analytics* analytics = openAnalytics();
    if (!analytics) return;
    // An empty name or value turns the call into a plain event, sent without the log line below.
    if (parameterName.empty() || parameterValue.empty()) {
        analytics->logEvent(eventName);
        return;
    }
    analytics->logEvent(eventName, parameterName, parameterValue);
    log("FBEvent Loged Parameterized: " + eventName + " " + parameterName + " " + parameterValue);
}

}  // namespace mr::services
