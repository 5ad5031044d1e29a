/*
 * Loads and saves the fetched values as one JSON document. Loading checks each field before
 * filling the result, so the caller gets a whole cache or none. Saving goes through a temporary
 * file beside the target, so a failed write leaves the previous cache in place.
 */
#include "sdk/sandbox/RemoteCache.h"

#include "engine/reflect/JsonLimits.h"
#include "engine/scene/AssetFile.h"
#include "sdk/sandbox/Scenario.h"

#include <fstream>

namespace mr::sdk {

std::optional<CachedValues> loadRemoteCache(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    // Looks at the link itself, so a dangling link goes on to the read and is reported, while a
    // missing file returns with `problem` untouched.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
    // Outside input like any other: a link to a device, a FIFO or a huge file is refused at once
    // instead of stalling the frame loop that reads it.
    std::string text;
    std::string why;
    if (!readAssetFile({}, file, text, why, kMaxRemoteCacheBytes)) {
        problem = file.string() + " cannot be used (" + why + "); it is ignored and written again on the next fetch";
        return std::nullopt;
    }
    std::string error;
    auto parsed = parseJsonText(text, error);
    CachedValues cache;
    std::optional<UtcTime> at;
    if (parsed && parsed->is_object() && parsed->contains("fetched_at") && (*parsed)["fetched_at"].is_string()) {
        at = parseIso8601((*parsed)["fetched_at"].get<std::string>());
    }
    std::string valuesError;
    // `at` is set only when the text parsed to an object, so testing it first keeps the lookups
    // after it off an empty result.
    if (!at || !parsed->contains("values") || !checkRemoteValues((*parsed)["values"], valuesError) ||
        !parsed->contains("source") || !(*parsed)["source"].is_string()) {
        problem = file.string() + " is damaged; it is ignored and written again on the next fetch";
        return std::nullopt;
    }
    cache.fetchedAt = *at;
    cache.values = (*parsed)["values"];
    cache.source = (*parsed)["source"].get<std::string>();
    return cache;
}

bool saveRemoteCache(const std::filesystem::path& file, const CachedValues& cache, std::string& problem) {
    const nlohmann::json doc = {{"source", cache.source}, {"fetched_at", toIso8601(cache.fetchedAt)}, {"values", cache.values}};
    std::filesystem::path temp = file;
    // The same folder means the rename does not have to cross file systems.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        // Flushing first brings out errors such as a full disk, which could otherwise stay hidden
        // in the buffer until after the check. The inner block then closes the stream before the
        // rename.
        out.flush();
        if (!out) {
            problem = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    // The temporary file stays behind here; the next save truncates it.
    if (ec) {
        problem = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace mr::sdk
