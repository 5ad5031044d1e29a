#pragma once
// The remote-configuration client's cache of fetched values, a JSON file in the data directory:
// {"source": ..., "fetched_at": "2025-01-01T00:00:00.000Z", "values": {...}}. A fetch within the
// cache expiry is served from it, across launches. A cache of another source counts as stale.
#include "engine/core/UtcTime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace mr::sdk {

struct CachedValues {
    std::string source;
    UtcTime fetchedAt;
    nlohmann::json values = nlohmann::json::object();
};

inline constexpr const char* kRemoteCacheFile = "remote-config-cache.json";
// A fetched answer is at most 256 KiB; its cache, indented, stays well below this.
inline constexpr std::uintmax_t kMaxRemoteCacheBytes = 4u * 1024u * 1024u;

// Nullopt when there is no usable cache file (missing, unreadable or damaged: a damaged one is
// reported in `problem`).
std::optional<CachedValues> loadRemoteCache(const std::filesystem::path& file, std::string& problem);
// Written whole to a temporary file and renamed over the old one. False with `problem` on failure.
bool saveRemoteCache(const std::filesystem::path& file, const CachedValues& cache, std::string& problem);

}  // namespace mr::sdk
