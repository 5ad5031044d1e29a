#pragma once
// `morphrace analytics upload --to URL`: sends the stored events the collector has not
// acknowledged, in batches, and records each acknowledgement in the store; a failed batch is
// tried again after a growing pause, a few times, and then left for the next run.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

namespace mr::app {

struct UploadArgs {
    std::string dataDir;
    std::string to;
    std::string table;
    std::size_t batch = 500;
    int attempts = 5;
    double deadlineSeconds = 10;
};

CLI::App& addUploadCommand(CLI::App& analytics, UploadArgs& args);
// The exit status: 0 when everything stored was acknowledged, 1 when some was not (why on
// standard error), 2 for a bad option.
int runUpload(const UploadArgs& args, const std::filesystem::path& storeFile);

}  // namespace mr::app
