#include "app/Content.h"

#include "app/DemoScene.h"

namespace mr::app {

void installContent(Engine& engine) {
    installDemo(engine);
}

}  // namespace mr::app
