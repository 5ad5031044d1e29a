#include "engine/modules/StandardModules.h"

#include "engine/core/Engine.h"

namespace mr {

void installStandardModules(Engine& engine) {
    (void)engine;
}

}  // namespace mr
