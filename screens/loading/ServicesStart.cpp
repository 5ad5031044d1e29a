/*
 * Passes a start request to the services facade belonging to the given engine, if there is one.
 */
#include "screens/loading/ServicesStart.h"

#include "services/VornUtility.h"

namespace mr::screens {

void startServices(Engine& engine) {
    if (services::VornUtility* facade = services::VornUtility::Instance(engine)) {
        facade->initVornUtility(services::standardBannerSize(), services::kBottomPosition, false);
    }
}

}  // namespace mr::screens
