#pragma once
// Every text that shows the stored coin balance reads it again, after a payout was stored.
namespace mr {
class Engine;
}

namespace mr::menus {

void refreshCoinDisplays(Engine& engine);

}  // namespace mr::menus
