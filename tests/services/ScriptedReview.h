#pragma once
// An SDK back end whose store review answers when the test says, with the error codes the test
// picks; every other SDK is another back end's (the sandbox's). It stays beside the sandbox
// because the sandbox answers a review request on its own once the scenario's latency has passed,
// while these tests hold requests and launches open across frames, answer them at a moment of
// their choosing and count the review clients the layer makes.
#include "sdk/core/Platform.h"

#include <memory>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::services::test {

class ScriptedReview final : public sdk::StoreReview, public sdk::ReviewManager {
public:
    sdk::ReviewErrorCode requestError = sdk::ReviewErrorCode::NoError;
    sdk::ReviewErrorCode launchError = sdk::ReviewErrorCode::NoError;
    int clientsMade = 0;
    int launches = 0;

    // Completes every request and launch made so far.
    void answer();
    bool pending() const { return !requests_.empty() || !launches_.empty(); }

    std::shared_ptr<sdk::ReviewManager> createReviewManager() override;
    std::shared_ptr<sdk::ReviewOperation<sdk::ReviewInfo>> requestReviewFlow() override;
    std::shared_ptr<sdk::ReviewOperation<sdk::NoResult>> launchReviewFlow(std::shared_ptr<sdk::ReviewInfo> info) override;

private:
    std::vector<std::shared_ptr<sdk::ReviewOperation<sdk::ReviewInfo>>> requests_;
    std::vector<std::shared_ptr<sdk::ReviewOperation<sdk::NoResult>>> launches_;
    std::uint64_t serial_ = 0;
};

// Installs a back end with `review` as its store review and `rest` (the null back end when
// empty) for every other SDK into `engine`.
void installScriptedReview(Engine& engine, ScriptedReview& review, std::unique_ptr<sdk::Platform> rest = nullptr);

}  // namespace mr::services::test
