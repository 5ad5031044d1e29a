#pragma once
// The driver's `screenshot` request: the picture of the running session, drawn off screen as
// `morphrace screenshot` draws it, without starting the game again.
namespace mr::drive {

class DriveCommands;

// Adds `screenshot` (out, width, height, samples, debug_view, render_scale) when this build has
// the window front end; a build without it answers the request with not_found.
void addScreenshotRequest(DriveCommands& commands);

}  // namespace mr::drive
