// `morphrace analytics`: lists, counts and follows the analytics events stored in the data folder;
// `morphrace analytics upload` sends them to a ClickHouse collector.
#include "app/commands/AnalyticsListing.h"
#include "app/commands/AnalyticsUpload.h"
#include "app/Launch.h"
#include "app/commands/CommandTable.h"
#include "app/commands/Commands.h"
#include "app/commands/NumberChecks.h"
#include "app/ProductName.h"
#include "engine/prefs/DataDirectory.h"
#include "sdk/analytics/EventStore.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace mr::app {

namespace {

// Events read from the store at a time: the listing streams, it never holds them all.
constexpr std::size_t kPage = 1000;
// The wait between two reads while following. The time limit is tested before the wait, so a run
// with --follow-seconds can pass its limit by about one such pause plus a read.
constexpr auto kFollowPoll = std::chrono::milliseconds(200);

// The parsed options of both the listing and its upload subcommand. The parser writes into these
// fields by reference, so the object must stay at one address until the command has run.
struct AnalyticsArgs {
    std::string dataDir;
    std::int64_t since = 0;
    bool json = false;
    std::string format;
    std::string name;
    // Kept apart from the text, so that --name "" selects the events with an empty name instead of
    // switching the filter off.
    bool nameGiven = false;
    bool summary = false;
    bool follow = false;
    double followSeconds = 0;  // 0: until interrupted
    UploadArgs upload;
    CLI::App* uploadCommand = nullptr;
};

std::filesystem::path storeFile(const std::string& dataDir) {
    const std::filesystem::path dir = dataDir.empty() ? defaultDataDirectory(kProductName) : std::filesystem::path(dataDir);
    return dir / sdk::kAnalyticsFile;
}

// Streams the events above `cursor` (that pass the name filter) to `sink`; the new cursor.
template <typename Sink>
std::int64_t readOn(const sdk::EventStore& store, std::int64_t cursor, const AnalyticsArgs& args, Sink&& sink) {
    // Reads page by page until one comes back short. With 2500 events the pages hold 1000, 1000
    // and 500, and the last ends the loop; with exactly 2000 a third, empty page is needed to
    // learn that nothing is left.
    for (;;) {
        const auto page = store.since(cursor, kPage);
        for (const auto& e : page) {
            if (!args.nameGiven || e.name == args.name) sink(e);
        }
        if (page.empty()) return cursor;
        // Moves past the events the name filter dropped as well, so a following read does not
        // fetch them again.
        cursor = page.back().n;
        if (page.size() < kPage) return cursor;
    }
}

int listEvents(const AnalyticsArgs& args) {
    // An explicit --format wins here, and --json counts only without one. The two together are
    // then refused below unless both mean JSON.
    const char* formatName = args.format.empty() ? (args.json ? "json" : "table") : args.format.c_str();
    const auto format = listFormatFromName(formatName);
    if (!format) {
        std::fprintf(stderr, "morphrace analytics: --format: expected table, json, jsonl or csv, got '%s'\n", formatName);
        return 2;
    }
    if (args.json && !args.format.empty() && *format != ListFormat::Json) {
        std::fprintf(stderr, "morphrace analytics: --json and --format %s ask for two formats\n", formatName);
        return 2;
    }
    // The JSON format is one object that needs its closing bracket, and a summary needs its counts
    // complete, so neither can be written as an open-ended stream.
    if (args.follow && (args.summary || *format == ListFormat::Json)) {
        std::fprintf(stderr, "morphrace analytics: --follow streams events: use it with --format table, jsonl or csv, without --summary\n");
        return 2;
    }
    // The finite test is needed besides the sign test: NaN compares false with 0 and would slip
    // through, and neither NaN nor infinity gives a usable end time.
    if (!std::isfinite(args.followSeconds) || args.followSeconds < 0) {
        std::fprintf(stderr, "morphrace analytics: --follow-seconds: expected 0 or more seconds, got %g\n", args.followSeconds);
        return 2;
    }
    const std::filesystem::path file = storeFile(args.dataDir);
    std::string why;
    std::unique_ptr<sdk::EventStore> store = sdk::EventStore::openForReading(file, why);
    std::error_code ec;
    // No store has two meanings. If the file exists it could not be opened, which is an error; if
    // it does not, nothing was recorded yet, and the command goes on to write an empty listing
    // with status 0.
    if (!store && std::filesystem::exists(file, ec)) {
        std::fprintf(stderr, "morphrace analytics: %s\n", why.c_str());
        return 1;
    }
    if (!store && !args.follow) std::fprintf(stderr, "morphrace analytics: no events stored in %s yet\n", file.parent_path().c_str());

    std::int64_t cursor = args.since;
    if (args.summary) {
        EventSummary summary;
        if (store) cursor = readOn(*store, cursor, args, [&](const sdk::StoredEvent& e) { summary.add(e); });
        summary.write(stdout, *format);
        return 0;
    }
    EventWriter writer(stdout, *format);
    writer.begin();
    const auto write = [&](const sdk::StoredEvent& e) { writer.event(e); };
    if (store) cursor = readOn(*store, cursor, args, write);
    // Pushes the stored events out before the first wait, so a reader on a pipe sees them at once
    // instead of when the buffer fills.
    std::fflush(stdout);
    if (args.follow) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(args.followSeconds);
        // With 0 seconds this loop has no end of its own: the process is interrupted, and the
        // closing code below is not reached.
        while (args.followSeconds == 0 || std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(kFollowPoll);
            if (!store) store = sdk::EventStore::openForReading(file, why);  // a game may create it any moment
            if (!store) continue;
            // The cursor carries on from the last read, so events already written are not
            // repeated. If the store appeared late, it still holds the --since value.
            cursor = readOn(*store, cursor, args, write);
            std::fflush(stdout);
        }
    }
    writer.end(cursor);
    // Output errors stick to the stream, so one test after the last flush catches a failure in an
    // earlier write too, such as a full disk.
    if (std::ferror(stdout)) {
        std::fprintf(stderr, "morphrace analytics: cannot write the listing to standard output\n");
        return 1;
    }
    return 0;
}

int analytics(const AnalyticsArgs& args) {
    // The table entry covers both forms of the command, so whether the nested subcommand was
    // parsed decides between sending and listing.
    if (args.uploadCommand && args.uploadCommand->parsed()) {
        // `analytics --data-dir D upload` and `analytics upload --data-dir D` name the same folder.
        return runUpload(args.upload, storeFile(args.upload.dataDir.empty() ? args.dataDir : args.upload.dataDir));
    }
    return listEvents(args);
}

}  // namespace

void addAnalyticsCommand(CommandTable& table) {
    // Shared with the run callback, which keeps the object alive after this function returns; the
    // option bindings below refer to its fields.
    auto args = std::make_shared<AnalyticsArgs>();
    CLI::App& cmd = table.add("analytics",
                              "List the analytics events stored in the data folder (number, UTC time, context, name, parameter); "
                              "'analytics upload' sends them to ClickHouse",
                              [args] { return analytics(*args); });
    cmd.add_option("--data-dir", args->dataDir, "Folder of the stored data (default: the user's data folder)");
    cmd.add_option("--since", args->since, "Only events numbered above this (default 0: all)")->check(wholeNumberAtLeast(0));
    cmd.footer(dataFolderNote());
    cmd.add_option("--format", args->format,
                   "table (default: a header, texts escaped: \\s space, \\t, \\n, \\xHH...), json (one object: "
                   "{\"events\": [...], \"next\"}), jsonl (one event per line) or csv");
    cmd.add_flag("--json", args->json, "The same as --format json");
    cmd.add_option("--name", args->name, "Only events of this name")->each([args](const std::string&) { args->nameGiven = true; });
    cmd.add_flag("--summary", args->summary, "Counts per event name and per launch instead of the events");
    cmd.add_flag("--follow", args->follow, "After the stored events, write new ones as a game stores them (until interrupted)");
    cmd.add_option("--follow-seconds", args->followSeconds, "With --follow: stop after this many seconds (default 0: never)");
    args->uploadCommand = &addUploadCommand(cmd, args->upload);
}

}  // namespace mr::app
