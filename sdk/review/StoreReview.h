#pragma once
// The store's in-app review client. Requests and launches are operations that complete later;
// the caller polls them once a frame (`done`), as a timed routine does. They may complete on
// another thread, so they are safe to poll from the frame loop at any time.
#include <memory>
#include <mutex>
#include <string>

namespace mr::sdk {

// Zero means no error; the layer logs the name.
enum class ReviewErrorCode : int {
    NoError = 0,
    ServiceUnavailable = 1,
    StoreNotFound = 2,
    InvalidRequest = 3,
    InternalError = 4,
};
// "NoError", "ServiceUnavailable", ... ; codes without a name read "ErrorCode(N)".
std::string toString(ReviewErrorCode code);

// What a successful request yields and a launch needs.
struct ReviewInfo {
    std::uint64_t serial = 0;
};

template <class Result>
class ReviewOperation {
public:
    bool done() const {
        std::lock_guard lock(mutex_);
        return done_;
    }
    ReviewErrorCode error() const {
        std::lock_guard lock(mutex_);
        return error_;
    }
    // Null until done, and after an error.
    std::shared_ptr<Result> result() const {
        std::lock_guard lock(mutex_);
        return result_;
    }
    // For back ends.
    void complete(std::shared_ptr<Result> result, ReviewErrorCode error) {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        error_ = error;
        done_ = true;
    }

private:
    mutable std::mutex mutex_;
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::shared_ptr<Result> result_;
};

struct NoResult {};

class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual std::shared_ptr<ReviewOperation<ReviewInfo>> requestReviewFlow() = 0;
    // Yields only an error code (NoError when the sheet was shown and left).
    virtual std::shared_ptr<ReviewOperation<NoResult>> launchReviewFlow(std::shared_ptr<ReviewInfo> info) = 0;
};

class StoreReview {
public:
    virtual ~StoreReview() = default;
    virtual std::shared_ptr<ReviewManager> createReviewManager() = 0;
};

}  // namespace mr::sdk
