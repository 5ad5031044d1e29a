#pragma once
// Registers the services layer's component types and its static class with an engine.
namespace mr {
class Engine;
}

namespace mr::services {
void registerServicesComponents(Engine& engine);
}  // namespace mr::services
