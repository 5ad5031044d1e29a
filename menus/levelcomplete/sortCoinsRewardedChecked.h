#pragma once
// The level-complete coin multiplier, on the bar's pointer: while the pointer's 2D trigger touches
// a zone tagged "X2".."X5" the stake is the level's base coin count times that multiplier; the
// video button freezes the pointer and asks the services layer for a rewarded video, and the
// video's reward adds the stake to the stored balance. The only way the game pays coins.
//
// The stake is fixed at the press: a video that rewards after the panel has gone (the next
// button pressed under it) still pays it. A payout the store cannot take is handed to the
// game's OwedCoins, which keeps it past this panel and its scene; every panel says what is still
// owed. A video that does not show or is closed before its end says that too.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Event.h"
#include "engine/ui/Text.h"
#include "menus/levelcomplete/OwedCoins.h"

#include <cstdint>
#include <string>

namespace mr::menus {

class sortCoinsRewardedChecked : public Behaviour {
public:
    static void describe(TypeBuilder<sortCoinsRewardedChecked>& t);

    WeakRef<Text> x;                 // the multiplier label; optional
    WeakRef<Text> cointxt;           // the stake, after a payout the new balance; optional
    WeakRef<Animator> stopMoving;    // the pointer's sweep; optional
    bool isRewardePressed = false;   // the video was asked for: the multiplier no longer changes
    WeakRef<GameObject> rewardedBtn; // optional
    Event onRewardedGiven;           // raised after a payout
    std::int32_t total = 0;          // the stake; after a payout the new balance
    bool onceNextCall = false;       // set by the next button, cleared by a payout
    WeakRef<Text> notice;            // why nothing was paid (yet); optional

    // Shown in `notice`.
    static constexpr const char* kNoVideo = "No video right now";
    static constexpr const char* kWatchToTheEnd = "Watch to the end to collect";

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay2D(Collider2D& other) override;

    // The video button: freezes the multiplier and asks for a rewarded video.
    void showRewarded();
    // The next button: pays nothing.
    void nextbtnpressed();

private:
    // Where the video asked for stands, as far as the panel can see it.
    enum class VideoWatch { None, Asked, OnScreen, Closed };

    void EnableDisableRewardedbtn(bool state);
    void setcoinmuliple(std::int32_t muliple);
    void stopPointer();
    // The reward of a watched video (the services layer calls it on the frame loop).
    void OnRewardedComplete2x();
    void collect(std::int32_t stake);
    void paid(std::int32_t balance);
    void followOwedCoins();
    void videoMissed(const char* why);
    void watchVideo();
    void say(const std::string& line);

    VideoWatch watch_ = VideoWatch::None;
    double askedAt_ = 0.0;
    int framesSinceClose_ = 0;
    bool payoutOwed_ = false;  // watched, but the store did not take the coins yet
    WeakRef<OwedCoins> owedCoins_;
    std::int32_t toldOwed_ = 0;  // what the notice last said was owed; 0: it said nothing of it
    double lookForOwedAt_ = 0.0;
};

}  // namespace mr::menus
