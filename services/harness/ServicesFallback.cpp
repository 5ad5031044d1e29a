#include "services/harness/ServicesFallback.h"

#include "engine/reflect/TypeRegistry.h"
#include "services/VornUtility.h"

namespace mr::services {

void ServicesFallback::describe(TypeBuilder<ServicesFallback>& t) {
    t.field("services", &ServicesFallback::services).required();
}

void ServicesFallback::Awake() {
    GameObject* own = services.get();
    if (!own || own->activeSelf()) return;
    if (VornUtility::Instance(engine())) return;  // a facade runs already: the scene's copy sleeps
    own->SetActive(true);
}

}  // namespace mr::services
