#pragma once
// One function per subcommand, each in its own file; main.cpp calls them.
namespace mr::app {

class CommandTable;

// `demo`: the headless engine demo (the default for now).
void addDemoCommand(CommandTable& table);
// `drive`: the automation interface (JSON lines on standard input and output).
void addDriveCommand(CommandTable& table);

}  // namespace mr::app
