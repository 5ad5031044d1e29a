/*
 * Stores fetched remote values with their source and time, and reads them back after checking each
 * field. Loading gives a complete set or nothing. Neither function judges the age or compares the
 * source, so the caller must do that before using the values.
 */
#include "sdk/sandbox/RemoteCache.h"

#include "engine/reflect/JsonLimits.h"
#include "sdk/sandbox/Scenario.h"

#include <fstream>
#include <sstream>

namespace mr::sdk {

std::optional<CachedValues> loadRemoteCache(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    // A missing file leaves `problem` untouched, so a first launch reports nothing.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = parseJsonText(text.str(), error);
    CachedValues cache;
    std::optional<UtcTime> at;
    if (parsed && parsed->is_object() && parsed->contains("fetched_at") && (*parsed)["fetched_at"].is_string()) {
        at = parseIso8601((*parsed)["fetched_at"].get<std::string>());
    }
    std::string valuesError;
    // `at` is set only if the text parsed to an object, so testing it first guards the
    // dereferences of `parsed` after it.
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
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, since Windows can refuse to rename
        // an open file. The flush brings buffered write errors out before the check.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        out.flush();
        if (!out) {
            problem = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        problem = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace mr::sdk
