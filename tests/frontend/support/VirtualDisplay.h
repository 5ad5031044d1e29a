#pragma once
// Makes sure the window tests have somewhere to draw: the display the environment names (as
// under xvfb-run), an explicit SDL_VIDEODRIVER, or else a private Xvfb server started for this
// test process. When none is possible the tests skip and say why.
#include <string>

namespace mr::test {

// True if a display is ready; otherwise `why` says what is missing.
bool ensureDisplay(std::string& why);

}  // namespace mr::test

// Skips the current test, with the reason, when there is no display to draw on.
#define MR_REQUIRE_DISPLAY()                                            \
    do {                                                                \
        std::string mrWhyNoDisplay_;                                    \
        if (!::mr::test::ensureDisplay(mrWhyNoDisplay_)) GTEST_SKIP() << mrWhyNoDisplay_; \
    } while (false)
