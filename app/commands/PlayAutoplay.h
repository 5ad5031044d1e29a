#pragma once
// The headless side of `morphrace play`: it starts where a player starts, at the splash, waits
// for the main menu and presses its play button; then the autoplay bot plays a number of levels
// of the gameplay scene one after another and each level gets one line of output, then a summary.
//   morphrace play: --headless given; headless autoplay of 2 levels
//   menu after 0.85 s, play pressed, gameplay screen after 1.70 s
//   level 1  won       48.75 s    2925 frames  stored level 2  video: 12 coins paid
//   level 2  won       51.17 s    3070 frames  stored level 1
// ("progress NOT saved" instead of the stored level when the store takes no writes; standard
// error then says why, once.) On the first win and every --video-every'th after it the bot
// presses the level-complete panel's rewarded-video button and waits for the video before next.
//   autoplay: 2 levels, 2 won, 0 failed; 1 video asked for, 12 coins paid; 103.93 s of game time in 6236 frames; 0.31 s of CPU
// With --check it also verifies, after every level, what must always hold (the stored level is a
// level of the game, exactly one level and one character are active, the heap does not grow once
// the first levels have run) and exits 1 if anything did not.
#include "app/Launch.h"
#include "app/commands/PlayUpload.h"

#include <CLI/CLI.hpp>

namespace mr::app {

struct AutoplayArgs {
    int levels = 2;
    bool check = false;
    int videoEvery = 2;  // the bot asks for a rewarded video on the first win and every n-th after it; 0: never
    PlayUploadArgs upload;
};

// Adds --autoplay N, --video-every N and --check (and the analytics upload's options).
void addAutoplayOptions(CLI::App& command, AutoplayArgs& args);

// Launches the game (preferences in memory unless --data-dir was given, so an autoplay never
// touches the player's own progress), plays and prints. `why` says why this runs headless.
// Returns the exit status: 0, or 1 if the gameplay scene could not be played or a check failed,
// 2 for bad options.
int runAutoplay(const LaunchOptions& launchOptions, const AutoplayArgs& args, const char* why);

}  // namespace mr::app
