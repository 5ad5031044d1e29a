#include "services/ReviewAndHarness.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "services/harness/AdCallingSampleScript.h"
#include "services/harness/LogView.h"
#include "services/harness/ServicesFallback.h"
#include "services/rating/EmptyStarModel.h"
#include "services/rating/RateUSManager.h"
#include "services/rating/RateUsOrientationManager.h"
#include "services/review/VornGooglePlayReviewManager.h"

namespace mr::services {

void registerReviewAndHarnessComponents(Engine& engine) {
    TypeRegistry& types = engine.types();
    // One name stands for the whole set: if RateUSManager is present, none of the seven is added,
    // which makes a second call for the same engine harmless.
    if (types.find("RateUSManager")) return;  // already registered with this engine
    types.add<VornGooglePlayReviewManager>("VornGooglePlayReviewManager");
    types.add<RateUsOrientationManager>("RateUsOrientationManager");
    types.add<RateUSManager>("RateUSManager");
    types.add<EmptyStarModel>("EmptyStarModel");
    types.add<AdCallingSampleScript>("AdCallingSampleScript");
    types.add<LogView>("LogView");
    types.add<ServicesFallback>("ServicesFallback");
}

}  // namespace mr::services
