#pragma once
// The gameplay screen: opens the stored level with the chosen character, runs the start, pause,
// resume, restart, next and home buttons, ends the level as won or failed, records progress on a
// win, relays the form buttons to the character under the decision-zone rule, and respawns the
// player at the last checkpoint.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <cstdint>
#include <vector>

namespace mr::game {

class GamePlay : public Behaviour {
public:
    static void describe(TypeBuilder<GamePlay>& t);

    std::int32_t levelNo = 1;   // level shown; from the stored level when the screen opens
    std::int32_t playerNo = 1;  // character shown; from constant::currentPlayer
    WeakRef<GameObject> innerPanel;          // shown while racing
    WeakRef<GameObject> startPanel;          // shown when the screen opens
    WeakRef<GameObject> pausePanel;
    WeakRef<GameObject> levelCompletePanel;
    WeakRef<GameObject> levelFailedPanel;
    WeakRef<GameObject> loadingPanel;         // its loader opens the main menu
    WeakRef<GameObject> restartLoadingPanel;  // its loader opens this scene again
    // Indexed by level number; entry 0 is not a level.
    std::vector<WeakRef<GameObject>> levels;
    // Indexed by character number.
    std::vector<WeakRef<GameObject>> players;
    bool once = false;  // the level has ended; later ends are ignored

    void OnEnable() override;

    void winGame();
    void FailedGame();
    void setValue();
    void ShowInter();
    void Change_Players(int player_no);
    bool getNumberequired(int player_no) const;
    void ResponePositonPlayer();
    void click();
    void startbtnPressed();
    void PausebtnPressed();
    void ResumeBtnPressed();
    void Restartbtn();
    void nextbtnpressed();
    void homebtnpressed();

    // Form presses a decision zone refused since the screen opened (the cue that tells the
    // player watches it), and the form number last refused.
    int refusedPresses() const { return refusedPresses_; }
    int lastRefusedForm() const { return lastRefusedForm_; }

private:
    // Hands the level just won to the facade's rating trigger, once, as the player leaves the
    // won panel: by then its interstitial and rewarded video are over.
    void askForRating();
    std::int32_t wonLevel_ = 0;  // the level this screen won; 0 before a win and once asked

    // A uniform integer in [from, to) from the engine's random source; `from` when the range is empty.
    int randomRange(int from, int to);

    int refusedPresses_ = 0;
    int lastRefusedForm_ = -1;
};

}  // namespace mr::game
