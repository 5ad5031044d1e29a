#include "services/ServicesComponents.h"

#include "engine/core/Engine.h"
#include "engine/reflect/StaticState.h"
#include "engine/reflect/TypeRegistry.h"
#include "services/ReviewAndHarness.h"
#include "services/VornFirebase.h"
#include "services/VornUtility.h"

#include <string>
#include <vector>

namespace mr::services {

void registerServicesComponents(Engine& engine) {
    TypeRegistry& types = engine.types();
    if (types.find("VornUtility")) return;  // already registered with this engine
    types.add<VornUtility>("VornUtility");
    registerReviewAndHarnessComponents(engine);

    // The accessors outlive this call, so they capture a copy of the pointer. Reading or setting a
    // property creates the engine's VornFirebase if there is none yet.
    Engine* e = &engine;
    engine.statics()
        .add("VornFirebase")
        .property(
            "_FirebaseOkToUse", [e] { return VornFirebase::Instance(*e).canUseFirebase(); },
            [e](bool ok) { VornFirebase::Instance(*e).setFirebaseOkToUse(ok); })
        .readOnly("canUseFirebase", [e] { return VornFirebase::Instance(*e).canUseFirebase(); })
        .readOnly("defaults", [e] {
            // "key=value" in registration order; empty until the dependency check has succeeded.
            std::vector<std::string> out;
            if (const auto& d = VornFirebase::Instance(*e).defaults()) {
                for (const auto& [key, value] : d->entries()) {
                    out.push_back(key + "=" + sdk::toText(value));
                }
            }
            return out;
        });
}

}  // namespace mr::services
