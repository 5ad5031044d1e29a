#pragma once
// `play --analytics-upload URL`: while the game plays, a thread of its own sends the stored
// analytics events to a ClickHouse collector (see sdk/analytics/BackgroundUpload.h); it stops
// within a second when the game ends.
#include "app/Launch.h"
#include "sdk/analytics/CollectorTarget.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>

namespace mr::sdk {
class BackgroundUpload;
class EventStore;
}

namespace mr::app {

struct PlayUploadArgs {
    std::string url;
    std::string table;
};

void addPlayUploadOptions(CLI::App& command, PlayUploadArgs& args);

// The collector asked for (nullopt when none); false after a usage message on standard error.
bool checkPlayUpload(const PlayUploadArgs& args, std::optional<sdk::CollectorTarget>& target);

class PlayUpload {
public:
    // Starts sending what the launched game stores; null when no collector was asked for.
    static std::unique_ptr<PlayUpload> start(const std::optional<sdk::CollectorTarget>& target, const LaunchSettings& settings,
                                             Engine& engine);
    ~PlayUpload();
    PlayUpload(const PlayUpload&) = delete;
    PlayUpload& operator=(const PlayUpload&) = delete;

private:
    PlayUpload() = default;
    std::unique_ptr<sdk::EventStore> ownStore_;  // a connection of its own to the file
    std::unique_ptr<sdk::BackgroundUpload> upload_;
};

}  // namespace mr::app
