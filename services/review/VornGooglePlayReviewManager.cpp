/*
 * Runs the store review as two coroutines that pass state through two shared pointers: the load
 * fills the client and then the review information, and the launch moves the information out but
 * keeps the client. A load therefore has to finish before a launch can do anything, and another
 * launch needs another load. EnableInAppReview is tested at each step, since the routines can also
 * be started directly through their handlers. The current manager is kept in a static weak
 * reference that belongs to one engine at a time.
 */
#include "services/review/VornGooglePlayReviewManager.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/core/Platform.h"
#include "services/VornUtility.h"

namespace mr::services {

namespace {

constexpr const char* kDisabled = "Cannot Show inApp Review its Disabled.";
constexpr const char* kLoadEnd = "inApp Review.LoadDataCallEnd.";

}  // namespace

void VornGooglePlayReviewManager::describe(TypeBuilder<VornGooglePlayReviewManager>& t) {
    using M = VornGooglePlayReviewManager;
    // The client's objects read as whether one is held; writing false drops it (a test sets up
    // "already used" that way), true cannot make one and leaves it as it is.
    t.property("_playReviewInfo", &M::holdsReviewInfo,
               [](M& m, bool held) {
                   if (!held) m._playReviewInfo.reset();
               })
        .property("_reviewManager", &M::holdsReviewManager,
                  [](M& m, bool held) {
                      if (!held) m._reviewManager.reset();
                  })
        .field("EnableInAppReview", &M::EnableInAppReview)
        .handler("loadData", &M::loadData)
        .handler("ShowRateUsDialog", &M::ShowRateUsDialog)
        .handler("log", &M::log)
        .handler("loadAppReviewDialog", &M::startLoadAppReviewDialog)
        .handler("showInAppReview", &M::startShowInAppReview);
}

VornGooglePlayReviewManager* VornGooglePlayReviewManager::Instance(Engine& engine) {
    // The reference is static and so is shared by every Engine in the process. Comparing engines
    // keeps a second engine from being handed the first one's manager.
    if (auto* stored = _Instance.get(); stored && &stored->engine() == &engine) return stored;
    auto* found = engine.FindObjectOfType<VornGooglePlayReviewManager>();
    // Stored even when the search found nothing, so a manager from another engine does not stay
    // behind and the next call searches again.
    _Instance.reset(found);
    if (found) engine.DontDestroyOnLoad(found->gameObject());
    return found;
}

void VornGooglePlayReviewManager::Awake() {
    // Registers by searching instead of storing this object, so with several managers loaded the
    // search decides which one is kept. Once one is stored for this engine, a later one that wakes
    // changes nothing.
    if (!_Instance.get() || &_Instance->engine() != &engine()) Instance(engine());
}

void VornGooglePlayReviewManager::log(const std::string& msg) {
    if (VornUtility* facade = VornUtility::Instance(engine())) facade->log(msg);
}

void VornGooglePlayReviewManager::startLoadAppReviewDialog() { StartCoroutine(loadAppReviewDialog()); }

void VornGooglePlayReviewManager::startShowInAppReview() { StartCoroutine(showInAppReview()); }

void VornGooglePlayReviewManager::loadData() {
    // Returns without a log line, whereas the same check inside the routine logs two.
    if (!EnableInAppReview) return;
    log("inApp Review.LoadDataCallStart");
    StartCoroutine(loadAppReviewDialog());
}

Routine VornGooglePlayReviewManager::loadAppReviewDialog() {
    if (!EnableInAppReview) {
        log(kDisabled);
        log(kLoadEnd);
        co_return;
    }
    sdk::Platform* platform = sdk::platformOf(engine());
    if (!platform) {
        engine().log().warning("VornGooglePlayReviewManager: no store review client in this build; the review information is not loaded");
        co_return;
    }
    _reviewManager = platform->storeReview().createReviewManager();
    if (!_reviewManager) co_return;
    // The request is a local of the coroutine, so it stays alive over the frames waited. If it is
    // already done, the loop never suspends and the result is handled in the same frame.
    const auto request = _reviewManager->requestReviewFlow();
    while (!request->done()) co_await NextFrame{};
    if (request->error() != sdk::ReviewErrorCode::NoError) {
        log("inAppReviewDialog Error While Loading.: " + sdk::toString(request->error()));
        // After a failed first load the client is set but the information is still null, so
        // ShowRateUsDialog takes its last branch.
        co_return;
    }
    _playReviewInfo = request->result();
    log("inApp Review Result Found.");
    log(kLoadEnd);
}

void VornGooglePlayReviewManager::ShowRateUsDialog() {
    if (!EnableInAppReview) {
        log(kDisabled);
    } else if (_reviewManager && _playReviewInfo) {
        StartCoroutine(showInAppReview());
    } else {
        log("inAppReviewDialog: Review Manager is Null or _playReviewInfo is Null because it has Failed or Shown once.");
    }
}

Routine VornGooglePlayReviewManager::showInAppReview() {
    if (!EnableInAppReview) {
        log(kDisabled);
        co_return;
    }
    log("inAppReviewDialog: Tyring to launch Review Dialog.");
    // Taken now, not when the launch ends, so a request that comes in while the sheet is up
    // cannot launch the same information a second time.
    std::shared_ptr<sdk::ReviewInfo> info = std::move(_playReviewInfo);
    // Starting through the handler skips the test in ShowRateUsDialog, so both are tested here.
    // The member is already empty at this point: information held without a client is dropped by
    // this return.
    if (!_reviewManager || !info) co_return;
    const auto launch = _reviewManager->launchReviewFlow(std::move(info));
    while (!launch->done()) co_await NextFrame{};
    if (launch->error() != sdk::ReviewErrorCode::NoError) {
        // A failed launch does not put the information back, so it counts as the one use.
        log("inAppReviewDialog Error While Showing..: " + sdk::toString(launch->error()));
    } else {
        log("inAppReviewDialog Showing");
    }
}

}  // namespace mr::services
