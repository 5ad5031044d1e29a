/*
 * Turns a review error code into its name for logs, falling back to the number, so a value of 9
 * reads "ErrorCode(9)".
 */
#include "sdk/review/StoreReview.h"

namespace mr::sdk {

std::string toString(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::ServiceUnavailable: return "ServiceUnavailable";
    case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    case ReviewErrorCode::InternalError: return "InternalError";
    }
    return "ErrorCode(" + std::to_string(static_cast<int>(code)) + ")";
}

}  // namespace mr::sdk
