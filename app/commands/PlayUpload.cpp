/*
 * Connects the analytics options of `play` to a background sender. The options are kept as text,
 * checkPlayUpload turns them into a collector target, and PlayUpload::start joins that target to
 * the event store of the launched engine. The check needs no engine, so callers can refuse bad
 * options before launching. The returned object owns the running upload and must be destroyed
 * before the engine, whose log and store it uses.
 */
#include "app/commands/PlayUpload.h"

#include "engine/core/Engine.h"
#include "sdk/analytics/BackgroundUpload.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"

#include <cstdio>

namespace mr::app {

void addPlayUploadOptions(CLI::App& command, PlayUploadArgs& args) {
    command.add_option("--analytics-upload", args.url,
                       "While playing, send the stored analytics events to this ClickHouse HTTP endpoint, http://HOST:PORT[/PATH] "
                       "(scripts/clickhouse-local.sh start runs one)");
    command.add_option("--analytics-table", args.table,
                       std::string("With --analytics-upload: the table that takes the events (default ") + sdk::kDefaultCollectorTable + ")");
}

bool checkPlayUpload(const PlayUploadArgs& args, std::optional<sdk::CollectorTarget>& target) {
    if (args.url.empty()) {
        if (!args.table.empty()) {
            std::fprintf(stderr, "morphrace play: --analytics-table: only with --analytics-upload\n");
            return false;
        }
        return true;
    }
    const std::string table = args.table.empty() ? sdk::kDefaultCollectorTable : args.table;
    std::string error;
    target = sdk::collectorTarget(args.url, table, error);
    if (!target) {
        // One error text serves both options, so the table name is tested again to decide which
        // option the message blames.
        std::fprintf(stderr, "morphrace play: %s: %s\n", sdk::isTableName(table) ? "--analytics-upload" : "--analytics-table", error.c_str());
        return false;
    }
    return true;
}

// The result is also null when the engine has no sandbox, as there is then no event store to send
// from.
std::unique_ptr<PlayUpload> PlayUpload::start(const std::optional<sdk::CollectorTarget>& target, const LaunchSettings& settings,
                                              Engine& engine) {
    if (!target) return nullptr;
    sdk::Sandbox* sandbox = sdk::sandboxOf(engine);
    if (!sandbox) return nullptr;
    std::unique_ptr<PlayUpload> upload(new PlayUpload());
    sdk::EventStore& outbox = sandbox->eventStore();
    sdk::EventStore* store = &outbox;
    if (!settings.dataDir.empty()) {
        // Reading through a connection of its own keeps the game's store (and so the frame loop)
        // from waiting on the upload's reads; its acknowledgements go through the game's
        // connection, a short write that never waits on a lock another connection holds.
        std::string why;
        upload->ownStore_ = sdk::EventStore::openForReading(settings.dataDir / sdk::kAnalyticsFile, why);
        // If the file cannot be opened this way, store stays the game's own and the upload reads
        // through that.
        if (upload->ownStore_) store = upload->ownStore_.get();
    }
    Log& log = engine.log();
    upload->upload_ = std::make_unique<sdk::BackgroundUpload>(*store, outbox, *target, sdk::BackgroundUploadOptions{},
                                                              [&log](const std::string& line) { log.warning(line); });
    log.info("Analytics upload to " + target->describe() + " started");
    return upload;
}

// Ends the upload before ownStore_, which it may be reading from, goes away.
PlayUpload::~PlayUpload() { upload_.reset(); }

}  // namespace mr::app
