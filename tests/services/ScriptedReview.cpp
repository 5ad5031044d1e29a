/*
 * Puts a store review under the test's control in front of another SDK back end, which goes on
 * serving all the other SDKs. Asking for a manager, a review flow or a launch only counts or
 * queues it, and nothing completes until the test calls answer(). The test's one ScriptedReview is
 * both the store review and the manager handed out, so it must outlive the platform installed in
 * the engine.
 */
#include "tests/services/ScriptedReview.h"

#include "sdk/null/NullPlatform.h"

namespace mr::services::test {

namespace {

class ReviewPlatform final : public sdk::Platform {
public:
    ReviewPlatform(std::unique_ptr<sdk::Platform> rest, ScriptedReview& review) : rest_(std::move(rest)), review_(review) {}
    const char* backendName() const override { return "scripted review"; }
    sdk::CallbackThread callbackThread() const override { return rest_->callbackThread(); }
    sdk::Ads& ads() override { return rest_->ads(); }
    sdk::Consent& consent() override { return rest_->consent(); }
    sdk::RemoteConfig& remoteConfig() override { return rest_->remoteConfig(); }
    sdk::Analytics& analytics() override { return rest_->analytics(); }
    sdk::StoreReview& storeReview() override { return review_; }
    sdk::NativeBridge& nativeBridge() override { return rest_->nativeBridge(); }
    void frameEnded() override { rest_->frameEnded(); }

private:
    std::unique_ptr<sdk::Platform> rest_;
    ScriptedReview& review_;
};

// The review object outlives the client handed out: the test owns it.
struct NoDelete {
    void operator()(sdk::ReviewManager*) const {}
};

}  // namespace

// Settles requests before launches, with whatever error codes are set at the time of the call, so
// a test can pick them after the flow has begun. Only a successful request gets an info object,
// numbered from 1 upwards; a failed one completes with null and uses up no number.
void ScriptedReview::answer() {
    for (auto& r : requests_) {
        r->complete(requestError == sdk::ReviewErrorCode::NoError ? std::make_shared<sdk::ReviewInfo>(sdk::ReviewInfo{++serial_})
                                                                  : nullptr,
                    requestError);
    }
    for (auto& l : launches_) l->complete(nullptr, launchError);
    requests_.clear();
    launches_.clear();
}

// Each call counts as a new client although the same object comes back, so clientsMade shows how
// often the code under test asked.
std::shared_ptr<sdk::ReviewManager> ScriptedReview::createReviewManager() {
    ++clientsMade;
    return std::shared_ptr<sdk::ReviewManager>(static_cast<sdk::ReviewManager*>(this), NoDelete{});
}

std::shared_ptr<sdk::ReviewOperation<sdk::ReviewInfo>> ScriptedReview::requestReviewFlow() {
    requests_.push_back(std::make_shared<sdk::ReviewOperation<sdk::ReviewInfo>>());
    return requests_.back();
}

std::shared_ptr<sdk::ReviewOperation<sdk::NoResult>> ScriptedReview::launchReviewFlow(std::shared_ptr<sdk::ReviewInfo>) {
    ++launches;
    launches_.push_back(std::make_shared<sdk::ReviewOperation<sdk::NoResult>>());
    return launches_.back();
}

void installScriptedReview(Engine& engine, ScriptedReview& review, std::unique_ptr<sdk::Platform> rest) {
    if (!rest) rest = sdk::makeNullPlatform(engine);
    sdk::installPlatform(engine, std::make_unique<ReviewPlatform>(std::move(rest), review));
}

}  // namespace mr::services::test
