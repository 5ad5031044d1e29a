#include "services/ServicesComponents.h"

#include "engine/core/Engine.h"
#include "services/OutsideSdks.h"
#include "services/VornFirebase.h"
#include "services/VornUtility.h"

#include <string>
#include <variant>
#include <vector>

namespace mr::services {

OutsideSdks* outsideSdks(Engine& engine) { return engine.findModule<OutsideSdks>(); }

void registerServicesComponents(Engine& engine) {
    TypeRegistry& types = engine.types();
    if (types.find("VornUtility")) return;  // already registered with this engine
    types.add<VornUtility>("VornUtility");

    Engine* e = &engine;
    engine.statics()
        .add("VornFirebase")
        .readOnly("canUseFirebase", [e] { return VornFirebase::Instance(*e).canUseFirebase(); })
        .readOnly("defaults", [e] {
            // "key=value" in registration order; empty until the dependency check has succeeded.
            std::vector<std::string> out;
            if (const auto& d = VornFirebase::Instance(*e).defaults()) {
                for (const auto& [key, value] : d->entries()) {
                    out.push_back(key + "=" + (std::holds_alternative<bool>(value)
                                                   ? std::string(std::get<bool>(value) ? "true" : "false")
                                                   : std::to_string(std::get<std::int32_t>(value))));
                }
            }
            return out;
        });
}

}  // namespace mr::services
