/*
 * Sends the shared event and stores the rating before it branches on good; the null checks cover
 * only the facade's steps, so the analytics events go out without a facade too.
 */
#include "services/rating/RatingReport.h"

#include "services/VornFirebase.h"
#include "services/VornUtility.h"

namespace mr::services {

void reportRating(Engine& engine, bool good) {
    VornFirebase& analytics = VornFirebase::Instance(engine);
    VornUtility* facade = VornUtility::Instance(engine);
    analytics.logSimpleEvent("UserRatedInGame");
    if (facade) facade->setUserReviewValue(1);
    if (good) {
        if (facade) facade->openReviewDialogByGoogle();
        analytics.logSimpleEvent("GoodRatingGiven");
    } else {
        analytics.logSimpleEvent("BadRatingGiven");
    }
}

}  // namespace mr::services
