// `morphrace drive`: the automation interface, documented in docs/automation.md.
#include "app/Launch.h"
#include "app/ScratchDataDir.h"
#include "app/commands/CommandTable.h"
#include "app/commands/Commands.h"
#include "app/commands/DriveScreenshot.h"
#include "app/drive/DriveProtocol.h"
#include "app/drive/DriveSession.h"
#include "engine/core/Engine.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

namespace mr::app {

void addDriveCommand(CommandTable& table) {
    auto options = std::make_shared<LaunchOptions>();
    CLI::App& cmd = table.add(
        "drive", "Automation: one JSON request per line on standard input, one JSON reply per line on standard output", [options] {
            // Worked on as a copy, so the defaults filled in below do not change the parsed
            // options.
            LaunchOptions o = *options;
            // Declared before the engine on purpose: locals are destroyed in reverse order, so the
            // engine is gone before the folder it keeps its data in is removed.
            std::unique_ptr<ScratchDataDir> scratch;
            // Status 1 marks a failure to prepare the run, while 2 below is for options that do
            // not pass or an engine that does not start.
            if (!applyToolDefaults(o, "drive", scratch)) return 1;
            auto settings = checkLaunchOptions(o, "drive");
            if (!settings) return 2;
            auto engine = launch(*settings, "drive");
            if (!engine) return 2;
            // A reader that goes away must end the session, not kill it mid-write.
            std::signal(SIGPIPE, SIG_IGN);
            // Filled before the session is built, and declared ahead of it so that the commands
            // outlive it.
            drive::DriveCommands commands;
            drive::addCoreCommands(commands);
            drive::addScreenshotRequest(commands);
            drive::DriveSession session(*engine, commands);
            return session.run(std::cin, std::cout);
        });
    addLaunchOptions(cmd, *options, toolLaunchHelp());
    cmd.footer(dataFolderNote());
}

}  // namespace mr::app
