/*
 * Registers the subcommands on one table, makes play the default, then parses the arguments; a
 * parse error or help request returns from main before run() is reached.
 */
#include "app/commands/CommandTable.h"
#include "app/commands/Commands.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App cli{"morphrace: a racing game where the racer turns into the vehicle each stretch of track demands"};
    cli.require_subcommand(0, 1);
    mr::app::CommandTable commands(cli);
    mr::app::addDriveCommand(commands);
    mr::app::addScreenshotCommand(commands);
    mr::app::addPlayCommand(commands);
    mr::app::addAnalyticsCommand(commands);
    commands.setDefault("play");
    CLI11_PARSE(cli, argc, argv);
    return commands.run();
}
