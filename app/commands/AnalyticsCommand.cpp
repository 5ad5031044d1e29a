// `morphrace analytics`: lists the analytics events the SDK sandbox stored in the data directory.
#include "app/commands/CommandTable.h"
#include "app/commands/Commands.h"
#include "engine/prefs/DataDirectory.h"
#include "sdk/analytics/EventStore.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace mr::app {

namespace {

struct AnalyticsArgs {
    std::string dataDir;
    std::int64_t since = 0;
    bool json = false;
};

// Returns the exit code: 1 when the store reports a problem, otherwise 0, even when no events file
// exists yet. It takes no lock on the data folder.
int listEvents(const AnalyticsArgs& args) {
    const std::filesystem::path dir = args.dataDir.empty() ? defaultDataDirectory() : std::filesystem::path(args.dataDir);
    const std::filesystem::path file = dir / sdk::kAnalyticsFile;
    std::error_code ec;
    std::vector<sdk::StoredEvent> events;
    // The position to pass as --since on the following call. Starting from the given value keeps
    // it in place when nothing is new: with --since 7 and events 8 and 9 it becomes 9, with no
    // events it stays 7.
    std::int64_t next = args.since;
    if (std::filesystem::is_regular_file(file, ec)) {
        sdk::EventStore store(file);
        if (!store.problem().empty()) {
            std::fprintf(stderr, "morphrace analytics: %s\n", store.problem().c_str());
            return 1;
        }
        events = store.since(args.since);
        if (!events.empty()) next = events.back().n;
    } else if (!args.json) {
        // Goes to standard error so that standard output holds nothing but events; with --json the
        // empty list says the same.
        std::fprintf(stderr, "morphrace analytics: no events stored in %s yet\n", dir.string().c_str());
    }
    if (args.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& e : events) {
            // An absent param or value is written as null, so each object has the same five keys.
            list.push_back({{"n", e.n},
                            {"time", toIso8601(e.time)},
                            {"name", e.name},
                            {"param", e.param ? nlohmann::json(*e.param) : nlohmann::json(nullptr)},
                            {"value", e.value ? nlohmann::json(*e.value) : nlohmann::json(nullptr)}});
        }
        const nlohmann::json out = {{"events", list}, {"next", next}};
        // The replace handler swaps invalid UTF-8 in stored text for a replacement character,
        // where the default handler would throw. The indent of -1 keeps the object on one line.
        std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        return 0;
    }
    for (const auto& e : events) {
        std::string line = std::to_string(e.n) + "  " + toIso8601(e.time) + "  " + e.name;
        // A value is printed only together with its param, and a param without a value ends in a
        // bare equals sign, as in "level=".
        if (e.param) line += "  " + *e.param + "=" + e.value.value_or("");
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

}  // namespace

void addAnalyticsCommand(CommandTable& table) {
    // The options write into this struct and the callback reads it after this function has
    // returned; the callback's copy of the pointer keeps it alive until then.
    auto args = std::make_shared<AnalyticsArgs>();
    CLI::App& cmd = table.add("analytics", "List the analytics events stored in the data folder (number, UTC time, name, parameter)",
                              [args] { return listEvents(*args); });
    cmd.add_option("--data-dir", args->dataDir, "Folder of the stored data (default: the user's data folder)");
    cmd.add_option("--since", args->since, "Only events numbered above this (default 0: all)")->check(CLI::NonNegativeNumber);
    cmd.add_flag("--json", args->json, "One JSON object: {\"events\": [{\"n\", \"time\", \"name\", \"param\", \"value\"}], \"next\"}");
}

}  // namespace mr::app
