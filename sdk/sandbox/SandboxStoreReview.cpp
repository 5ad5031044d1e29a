#include "sdk/sandbox/SandboxStoreReview.h"

#include <atomic>

namespace mr::sdk {

namespace {

class SandboxReviewManager final : public ReviewManager {
public:
    explicit SandboxReviewManager(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    std::shared_ptr<ReviewOperation<ReviewInfo>> requestReviewFlow() override {
        auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
        auto core = core_.lock();
        if (!core) {
            op->complete(nullptr, ReviewErrorCode::ServiceUnavailable);
            return op;
        }
        ReviewScenario sc;
        {
            std::lock_guard lock(core->mutex);
            ++core->reviewRequests;
            core->note("review.request");
            sc = core->scenario.review;
        }
        core->schedule(sc.latency, [op, error = sc.request_error] {
            static std::atomic<std::uint64_t> serial{0};
            if (error == 0)
                op->complete(std::make_shared<ReviewInfo>(ReviewInfo{++serial}), ReviewErrorCode::NoError);
            else
                op->complete(nullptr, static_cast<ReviewErrorCode>(error));
        });
        return op;
    }

    std::shared_ptr<ReviewOperation<NoResult>> launchReviewFlow(std::shared_ptr<ReviewInfo> info) override {
        auto op = std::make_shared<ReviewOperation<NoResult>>();
        auto core = core_.lock();
        if (!core) {
            op->complete(nullptr, ReviewErrorCode::ServiceUnavailable);
            return op;
        }
        ReviewScenario sc;
        bool refuse = false;
        {
            std::lock_guard lock(core->mutex);
            ++core->reviewLaunches;
            core->note("review.launch");
            sc = core->scenario.review;
            refuse = !info || core->reviewSheetShown;
            if (!refuse && sc.launch_error == 0) {
                core->reviewSheetShown = true;
                core->reviewSheetClose = [op] { op->complete(std::make_shared<NoResult>(), ReviewErrorCode::NoError); };
            }
        }
        if (refuse) {
            core->schedule(0, [op] { op->complete(nullptr, ReviewErrorCode::InvalidRequest); });
        } else if (sc.launch_error != 0) {
            core->schedule(sc.latency, [op, error = sc.launch_error] { op->complete(nullptr, static_cast<ReviewErrorCode>(error)); });
        } else if (sc.user == SheetUser::Dismiss) {
            core->schedule(sc.latency, [core] { closeReviewSheet(*core); });
        }
        return op;
    }

private:
    std::weak_ptr<Core> core_;
};

}  // namespace

bool closeReviewSheet(Core& core) {
    std::function<void()> close;
    {
        std::lock_guard lock(core.mutex);
        if (!core.reviewSheetShown) return false;
        core.reviewSheetShown = false;
        close = std::move(core.reviewSheetClose);
        core.reviewSheetClose = nullptr;
    }
    if (close) close();
    return true;
}

std::shared_ptr<ReviewManager> SandboxStoreReview::createReviewManager() { return std::make_shared<SandboxReviewManager>(core_); }

}  // namespace mr::sdk
