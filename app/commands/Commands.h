#pragma once
// One function per subcommand, each in its own file; main.cpp calls them.
namespace mr::app {

class CommandTable;

// `drive`: the automation interface (JSON lines on standard input and output).
void addDriveCommand(CommandTable& table);
// `screenshot`: the game's picture after a repeatable run, drawn off screen, as PNG.
void addScreenshotCommand(CommandTable& table);
// `analytics`: the analytics events stored in the data folder.
void addAnalyticsCommand(CommandTable& table);
// `play`: the game in a window (a headless autoplay without a display); the default.
void addPlayCommand(CommandTable& table);

}  // namespace mr::app
