#pragma once
// The name the engine gives this game's data folder, lock and log files and assertion failures.
// Stored data is found by it: changing it moves every player's saved progress out of sight.
namespace mr::app {

inline constexpr const char* kProductName = "morphrace";

}  // namespace mr::app
