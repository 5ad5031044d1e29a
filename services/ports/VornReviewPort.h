#pragma once
// What the facade and the remote configuration need of the store-review manager, which derives
// from this and registers itself as "VornGooglePlayReviewManager".
#include "engine/core/Component.h"

namespace mr::services {

class VornReviewPort : public Behaviour {
public:
    // Remote key "SDKEnableInAppReview": switches the store review flow and the rating trigger.
    bool EnableInAppReview = false;

    // Starts loading the review information (when enabled).
    virtual void loadData() = 0;
    // Launches the store review flow when possible.
    virtual void ShowRateUsDialog() = 0;
};

}  // namespace mr::services
