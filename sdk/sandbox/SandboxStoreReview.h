#pragma once
// The sandbox's store-review stand-in: request and launch of the review flow, and the sheet the
// scenario's user or the driver closes.
#include "sdk/review/StoreReview.h"
#include "sdk/sandbox/SandboxCore.h"

#include <memory>

namespace mr::sdk {

class SandboxStoreReview final : public StoreReview {
public:
    explicit SandboxStoreReview(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    std::shared_ptr<ReviewManager> createReviewManager() override;

private:
    std::shared_ptr<Core> core_;
};

// Closes the review sheet on screen: false if none is.
bool closeReviewSheet(Core& core);

}  // namespace mr::sdk
