// `morphrace drive`: the automation interface, documented in docs/automation.md.
#include "app/Launch.h"
#include "app/commands/CommandTable.h"
#include "app/commands/Commands.h"
#include "app/drive/DriveProtocol.h"
#include "app/drive/DriveSession.h"
#include "engine/core/Engine.h"

#include <csignal>
#include <iostream>
#include <memory>

namespace mr::app {

namespace {

// Without --utc the wall clock starts at a fixed moment, so runs repeat exactly.
constexpr const char* kDefaultUtc = "2025-01-01T00:00:00Z";

}  // namespace

void addDriveCommand(CommandTable& table) {
    auto options = std::make_shared<LaunchOptions>();
    CLI::App& cmd = table.add("drive", "Automation: one JSON request per line on standard input, one JSON reply per line on standard output",
                              [options] {
                                  LaunchOptions o = *options;
                                  if (o.utc.empty()) o.utc = kDefaultUtc;
                                  auto settings = checkLaunchOptions(o, "drive");
                                  if (!settings) return 2;
                                  auto engine = launch(*settings, "drive");
                                  if (!engine) return 2;
                                  // A reader that goes away must end the session, not kill it mid-write.
                                  std::signal(SIGPIPE, SIG_IGN);
                                  drive::DriveCommands commands;
                                  drive::addCoreCommands(commands);
                                  drive::DriveSession session(*engine, commands);
                                  return session.run(std::cin, std::cout);
                              });
    addLaunchOptions(cmd, *options);
}

}  // namespace mr::app
