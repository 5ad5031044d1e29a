#include "screens/loading/ServicesStart.h"

namespace mr::menus {

void startServices(Engine& /*engine*/) {
    // The services facade is not built yet, so there is never an instance and the call is
    // skipped. Once it exists this becomes:
    //   if (VornUtility* services = VornUtility::Instance(engine))
    //       services->initVornUtility(AdSize::Banner, AdPosition::Bottom, false);
}

}  // namespace mr::menus
