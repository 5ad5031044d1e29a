#pragma once
// Component types of the store review, the rating dialog and the ads test harness.
namespace mr {
class Engine;
}

namespace mr::services {
void registerReviewAndHarnessComponents(Engine& engine);
}  // namespace mr::services
