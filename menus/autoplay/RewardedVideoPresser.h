#pragma once
// The autoplay bot on the level-complete panel: on some wins it presses the coin multiplier's
// rewarded-video button, as a player would, and waits until the video is over before next. Which
// wins is fixed, so runs repeat: the first, then every `every`-th after it (every = 1: each win;
// 0: none). The press comes once the panel has settled (the interstitial it may ask for 0.4 s after
// the win has had time to open) and no full-screen ad is on screen; next comes a second after the
// press once no ad is on screen, and at least a moment after the video went (its reward is paid in
// the first frame after the close).
#include "game/autoplay/AutoplayBot.h"

#include <cstdint>

namespace mr {
class Engine;
}

namespace mr::menus {

class sortCoinsRewardedChecked;

class RewardedVideoPresser final : public game::WonPanelPlayer {
public:
    RewardedVideoPresser(Engine& engine, int every) : engine_(engine), every_(every) {}

    void begin() override;
    bool act() override;

    // What happened on the latest won panel.
    struct Panel {
        bool pressed = false;     // the video button was pressed
        bool videoRequested = false;  // the press found a video: the multiplier froze and asked for it
        std::int32_t stake = 0;   // the multiplier's stake right after the press
        std::int64_t paid = 0;    // what the stored balance gained on this panel
    };
    const Panel& lastPanel() const { return panel_; }
    int wins() const { return wins_; }
    int videosAsked() const { return videosAsked_; }
    std::int64_t coinsPaid() const { return coinsPaid_; }

    // Real seconds of frame time.
    static constexpr double kSettle = 1.0;      // after the win, before the press
    static constexpr double kAfterPress = 1.0;  // after the press, for an ad to come up
    static constexpr double kAfterClose = 0.25; // after the ad went, for the payout
    static constexpr double kAdLimit = 60.0;    // an ad kept up longer: next is pressed under it

private:
    enum class Step { Settling, Waiting, Done };

    bool adOnScreen() const;
    std::int64_t storedCoins() const;
    sortCoinsRewardedChecked* multiplier() const;
    // Presses the video button; false if the panel has none a player could press.
    bool press(sortCoinsRewardedChecked& m);
    void finish();

    Engine& engine_;
    int every_;
    int wins_ = 0;
    int videosAsked_ = 0;
    std::int64_t coinsPaid_ = 0;
    Step step_ = Step::Done;
    double since_ = 0.0;    // when the current step began
    double adWent_ = -1.0;  // when the ad on screen went; < 0: none went yet
    double adSince_ = 0.0;  // when the ad on screen came up
    bool adUp_ = false;
    std::int64_t coinsBefore_ = 0;
    Panel panel_;
};

}  // namespace mr::menus
