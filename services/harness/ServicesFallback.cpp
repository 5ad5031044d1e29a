#include "services/harness/ServicesFallback.h"

#include "engine/core/Engine.h"

namespace mr::services {

void ServicesFallback::describe(TypeBuilder<ServicesFallback>& t) {
    t.field("services", &ServicesFallback::services).required();
}

void ServicesFallback::Awake() {
    GameObject* own = services.get();
    if (!own || own->activeSelf()) return;
    // The running facade, if any, is the first active one in load order, as its Instance finds it.
    if (engine().findComponentByTypeName("VornUtility")) return;
    own->SetActive(true);
}

}  // namespace mr::services
