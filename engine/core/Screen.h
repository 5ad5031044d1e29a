#pragma once
// Screen and app services the game sets and reads.
namespace mr {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    int sleepTimeout = kSystemSetting;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    int width = 720;
    int height = 1280;
};

}  // namespace mr
