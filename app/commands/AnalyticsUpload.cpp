/*
 * Sends stored events to a collector in repeated passes until one reports that it is complete or
 * too many fail in a row. addUploadCommand binds the options to an UploadArgs that must outlive
 * parsing. runUpload checks the target and the deadline before it opens the store, so a bad option
 * ends with status 2 even when there is nothing to send. The cursor and the totals are carried
 * from pass to pass, and the closing message is built from them.
 */
#include "app/commands/AnalyticsUpload.h"

#include "sdk/analytics/CollectorTarget.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/analytics/EventUpload.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

namespace mr::app {

CLI::App& addUploadCommand(CLI::App& analytics, UploadArgs& args) {
    CLI::App* cmd = analytics.add_subcommand(
        "upload", "Send the stored events the collector has not acknowledged to a ClickHouse HTTP endpoint (INSERT ... FORMAT JSONEachRow)");
    cmd->add_option("--to", args.to, "The collector, http://HOST:PORT[/PATH] (scripts/clickhouse-local.sh start runs one)")->required();
    cmd->add_option("--table", args.table, std::string("The table that takes the events (default ") + sdk::kDefaultCollectorTable + ")");
    cmd->add_option("--data-dir", args.dataDir, "Folder of the stored data (default: the user's data folder)");
    cmd->add_option("--batch", args.batch, "Events per request (default 500)")->check(CLI::Range(1, 100000));
    cmd->add_option("--attempts", args.attempts, "Tries of a failed batch before giving up for this run (default 5)")->check(CLI::Range(1, 100));
    cmd->add_option("--deadline", args.deadlineSeconds, "Seconds one request may take in all (default 10)")->check(CLI::Range(0.1, 600.0));
    return *cmd;
}

int runUpload(const UploadArgs& args, const std::filesystem::path& storeFile) {
    std::string error;
    const auto target = sdk::collectorTarget(args.to, args.table.empty() ? sdk::kDefaultCollectorTable : args.table, error);
    if (!target) {
        // One call checks both the address and the table, so the table name is tested again here
        // to blame the right option.
        std::fprintf(stderr, "morphrace analytics upload: %s: %s\n", sdk::isTableName(args.table.empty() ? sdk::kDefaultCollectorTable : args.table) ? "--to" : "--table",
                     error.c_str());
        return 2;
    }
    // NaN compares false with both ends of a range, so a range check can let it through, and
    // turning it into whole milliseconds below would be undefined.
    if (!std::isfinite(args.deadlineSeconds)) {
        std::fprintf(stderr, "morphrace analytics upload: --deadline: expected 0.1 to 600 seconds\n");
        return 2;
    }
    std::string why;
    auto store = sdk::EventStore::openForReading(storeFile, why);
    if (!store) {
        std::error_code ec;
        // A file that exists but does not open is a failure. No file at all means that nothing was
        // recorded, which counts as a finished upload of 0 events.
        if (std::filesystem::exists(storeFile, ec)) {
            std::fprintf(stderr, "morphrace analytics upload: %s\n", why.c_str());
            return 1;
        }
        std::printf("uploaded 0 events: none stored in %s yet\n", storeFile.parent_path().c_str());
        return 0;
    }
    if (store->readOnly()) {
        std::fprintf(stderr, "morphrace analytics upload: %s can only be read: the events are sent, but what the collector took "
                             "is not recorded (a later upload sends them again; the table folds repeats)\n",
                     storeFile.c_str());
    }
    sdk::CollectorClient client(*target);
    // Whole milliseconds: 0.1 seconds gives 100, the default 10 gives 10000.
    const auto deadline = std::chrono::milliseconds(static_cast<long long>(args.deadlineSeconds * 1000));
    std::int64_t cursor = 0;
    std::int64_t sent = 0;
    int batches = 0;
    auto pause = std::chrono::milliseconds(500);
    for (int attempt = 1;; ++attempt) {
        const sdk::UploadProgress p = sdk::uploadPass(*store, client, cursor, args.batch, 1 << 30, deadline);
        cursor = p.cursor;
        sent += p.sent;
        batches += p.batches;
        if (p.complete) break;
        // Tested before the limit, so a pass that sent something counts as try 1 even though it
        // failed. With 5 attempts, four more passes in a row that send nothing then end the run;
        // with 1 attempt the run ends right here despite the progress.
        if (p.sent > 0) attempt = 1;  // progress: the next failure starts a new count
        if (attempt >= args.attempts) {
            // Worked out from event numbers, not by counting: with a last event of 120 and a
            // cursor of 100, 20 are reported as left.
            const std::int64_t left = store->last() - cursor;
            std::printf("uploaded %lld events in %d batches to %s; %lld left\n", static_cast<long long>(sent), batches,
                        target->describe().c_str(), static_cast<long long>(left));
            std::fprintf(stderr, "morphrace analytics upload: %s after %d attempts; %lld events stay stored for the next upload\n",
                         p.problem.c_str(), args.attempts, static_cast<long long>(left));
            return 1;
        }
        std::fprintf(stderr, "morphrace analytics upload: %s; trying again in %lld ms\n", p.problem.c_str(),
                     static_cast<long long>(pause.count()));
        std::this_thread::sleep_for(pause);
        // The waits run 500, 1000, 2000, 4000 and then 8000 ms from there on, and progress does
        // not shorten them again. Five tries without progress wait four times, 7.5 seconds in all.
        pause = std::min(pause * 2, std::chrono::milliseconds(8000));
    }
    std::printf("uploaded %lld events in %d batches to %s; acknowledged up to event %lld\n", static_cast<long long>(sent), batches,
                target->describe().c_str(), static_cast<long long>(cursor));
    return 0;
}

}  // namespace mr::app
