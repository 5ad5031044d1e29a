#include "app/Launch.h"
#include "app/commands/Commands.h"
#include "app/commands/CommandTable.h"
#include "app/ProductName.h"

#include "engine/core/Assert.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

namespace {

// Exit status of every usage error (an unknown option, a bad or missing value), whatever CLI11's
// own code for the kind of error is.
constexpr int kUsageError = 2;

// "morphrace play" when the error came while reading play's options.
std::string commandName(const CLI::App& cli) {
    for (const CLI::App* sub : cli.get_subcommands()) {
        if (sub->parsed()) return "morphrace " + sub->get_name();
    }
    return "morphrace";
}

}  // namespace

int main(int argc, char** argv) {
    mr::setAssertPrefix(mr::app::kProductName);
    CLI::App cli{"morphrace: a racing game where the racer turns into the vehicle each stretch of track demands"};
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", "morphrace " MORPHRACE_VERSION);
    cli.footer(mr::app::dataFolderNote());
    mr::app::CommandTable commands(cli);
    mr::app::addDriveCommand(commands);
    mr::app::addScreenshotCommand(commands);
    mr::app::addPlayCommand(commands);
    mr::app::addAnalyticsCommand(commands);
    commands.setDefault("play");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version come this way too, with status 0.
        if (e.get_exit_code() == 0) return cli.exit(e);
        const std::string name = commandName(cli);
        std::fprintf(stderr, "%s: %s\nRun '%s --help' for the options.\n", name.c_str(), e.what(), name.c_str());
        return kUsageError;
    }
    return commands.run();
}
