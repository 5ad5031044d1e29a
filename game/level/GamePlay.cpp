/*
 * Turns the stored level number into a playable level and, after a win, into the next stored
 * number. OnEnable shows one level, one character and the start panel; the button handlers then
 * switch panels, the time scale and the shared isGame_Start flag. A level ends through winGame or
 * FailedGame, where once lets just the first of them act, and a win goes on to setValue. Form
 * presses and respawns reach their components through GameManager and do nothing while the link
 * they need is empty.
 */
#include "game/level/GamePlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Saturating.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"
#include "screens/sound/soundManager.h"
#include "services/VornUtility.h"

#include <algorithm>
#include <string>

namespace mr::game {

namespace {

void setActive(const WeakRef<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

// The object at `index`, or null for an index outside the list or an empty entry.
GameObject* entryAt(const std::vector<WeakRef<GameObject>>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

void GamePlay::describe(TypeBuilder<GamePlay>& t) {
    t.field("levelNo", &GamePlay::levelNo)
        .field("playerNo", &GamePlay::playerNo)
        .field("innerPanel", &GamePlay::innerPanel)
        .field("startPanel", &GamePlay::startPanel)
        .field("pausePanel", &GamePlay::pausePanel)
        .field("levelCompletePanel", &GamePlay::levelCompletePanel)
        .field("levelFailedPanel", &GamePlay::levelFailedPanel)
        .field("loadingPanel", &GamePlay::loadingPanel)
        .field("restartLoadingPanel", &GamePlay::restartLoadingPanel)
        .field("levels", &GamePlay::levels)
        .field("players", &GamePlay::players)
        .field("once", &GamePlay::once)
        .handler("winGame", &GamePlay::winGame)
        .handler("FailedGame", &GamePlay::FailedGame)
        .handler("setValue", &GamePlay::setValue)
        .handler("ShowInter", &GamePlay::ShowInter)
        .handler("Change_Players", &GamePlay::Change_Players)
        .handler("ResponePositonPlayer", &GamePlay::ResponePositonPlayer)
        .handler("click", &GamePlay::click)
        .handler("startbtnPressed", &GamePlay::startbtnPressed)
        .handler("PausebtnPressed", &GamePlay::PausebtnPressed)
        .handler("ResumeBtnPressed", &GamePlay::ResumeBtnPressed)
        .handler("Restartbtn", &GamePlay::Restartbtn)
        .handler("nextbtnpressed", &GamePlay::nextbtnpressed)
        .handler("homebtnpressed", &GamePlay::homebtnpressed);
}

void GamePlay::OnEnable() {
    setActive(innerPanel, false);
    setActive(startPanel, true);
    // Everything is switched off first, so whatever the scene was saved with, the two calls
    // further down leave at most one level and one character showing.
    for (const auto& level : levels) setActive(level, false);
    for (const auto& player : players) setActive(player, false);

    levelNo = engine().prefs().GetInt(constant::unlockLevel, 1);
    log().info("1..." + std::to_string(levelNo));
    if (levelNo < 1 || levelNo > constant::totallevel) {
        // A stored level no level object stands for would leave an empty track for good.
        log().error("GamePlay: the stored level " + std::to_string(levelNo) + " is not a level of the game (1 to " +
                    std::to_string(constant::totallevel) + "); playing level 1 and storing 1");
        levelNo = 1;
        engine().prefs().SetInt(constant::unlockLevel, levelNo);
    }
    playerNo = constant::currentPlayer;
    // The shared level number is set before the level object is switched on, so code that runs on
    // activation already reads the level being opened. setValue later counts on from this number.
    constant::currentLevel = levelNo;
    log().info("2..." + std::to_string(constant::currentLevel));

    // A number outside its list, or an empty entry, shows nothing and leaves the rest of the
    // screen working.
    if (GameObject* level = entryAt(levels, levelNo)) level->SetActive(true);
    if (GameObject* player = entryAt(players, playerNo)) player->SetActive(true);

    // While this is false, CharacterMovement leaves the body's velocity alone and StartFormPicker
    // may still change the form. startbtnPressed ends both.
    constant::isGame_Start = false;
    if (services::VornUtility* facade = services::VornUtility::Instance(engine())) {
        facade->initVornUtility(services::standardBannerSize(), services::kBottomPosition, false);
    }
}

void GamePlay::winGame() {
    // The finish may be reported more than once, or after a failure. Without this check a second
    // report would call setValue again and skip a level.
    if (once) return;
    constant::isGame_Start = false;
    if (GameManager* registry = GameManager::get()) {
        if (PlayerController* controller = registry->playerController.get()) controller->DisableAudioSorce();
    }
    engine().time().setTimeScale(1.0f);
    once = true;
    setActive(innerPanel, false);
    setActive(levelCompletePanel, true);
    // The string has to stay the same as the handler name given in describe.
    Invoke("ShowInter", 0.4f);
    // Must come before setValue, which raises currentLevel. After winning level 4 the rating is
    // asked for level 4, while currentLevel already reads 5.
    wonLevel_ = constant::currentLevel;
    setValue();
}

void GamePlay::FailedGame() {
    if (once) return;
    // Time stays stopped behind the failed panel until one of the resume, restart, next or home
    // handlers sets the scale back to 1.
    engine().time().setTimeScale(0.0f);
    once = true;
    setActive(innerPanel, false);
    setActive(levelFailedPanel, true);
}

void GamePlay::setValue() {
    // The upper end is exclusive, so this gives 3 or 4.
    constant::gameplaycoinConter = randomRange(3, 5);
    log().info("3......... " + std::to_string(constant::currentLevel));
    // The addition stops at the largest 32-bit value instead of overflowing. currentLevel itself
    // isn't wrapped: with 10 levels, winning the last leaves it at 11 until OnEnable sets it again
    // from the stored level.
    constant::currentLevel = addSaturated(constant::currentLevel, std::int32_t{1});
    log().info("4......... " + std::to_string(constant::currentLevel));
    // The wrapped value is worked out first and stored in one write: a kill between a write of
    // the level past the last and its wrap would leave a level that does not exist.
    std::int32_t next = constant::currentLevel;
    // The exclusive upper end keeps the last level out of the draw: with 10 levels, a win on level
    // 10 stores one of 1 to 9, so the level just won isn't played again at once. With a single
    // level the range is empty and gives 1.
    if (next > constant::totallevel) next = randomRange(1, constant::totallevel);
    engine().prefs().SetInt(constant::unlockLevel, next);
}

void GamePlay::ShowInter() {
    if (services::VornUtility* facade = services::VornUtility::Instance(engine())) facade->ShowInterestitial(nullptr);
}

void GamePlay::Change_Players(int player_no) {
    log().info(std::string("....") + (constant::isStopTochangeRequired ? "True" : "False"));
    // The list counts only while the flag is set. With 1 and 3 allowed, a press of 2 is counted,
    // remembered and dropped, and a press of 3 goes on to the character. With the flag clear,
    // every number goes on.
    if (constant::isStopTochangeRequired && !getNumberequired(player_no)) {
        ++refusedPresses_;
        lastRefusedForm_ = player_no;
        return;
    }
    if (GameManager* registry = GameManager::get()) {
        if (PlayerController* controller = registry->playerController.get()) controller->SetCurrent_Player(player_no);
    }
}

bool GamePlay::getNumberequired(int player_no) const {
    const auto& allowed = constant::currentplaynumbertoenable;
    return std::find(allowed.begin(), allowed.end(), player_no) != allowed.end();
}

void GamePlay::ResponePositonPlayer() {
    if (GameManager* registry = GameManager::get()) {
        if (LevelController* level = registry->currentlevel.get()) level->Respwon();
    }
}

void GamePlay::click() {
    screens::soundManager::playClick();
}

void GamePlay::startbtnPressed() {
    constant::isGame_Start = true;
    setActive(innerPanel, true);
    setActive(startPanel, false);
}

void GamePlay::PausebtnPressed() {
    click();
    engine().time().setTimeScale(0.0f);
    setActive(pausePanel, true);
}

void GamePlay::ResumeBtnPressed() {
    click();
    engine().time().setTimeScale(1.0f);
    setActive(pausePanel, false);
}

void GamePlay::Restartbtn() {
    click();
    // Restart can follow a pause or a failure, both of which leave the time scale at 0, so it is
    // put back before the loading panel takes over.
    engine().time().setTimeScale(1.0f);
    setActive(restartLoadingPanel, true);
}

void GamePlay::askForRating() {
    if (wonLevel_ <= 0) return;
    const std::int32_t level = wonLevel_;
    // Cleared before the dialog is requested, so a second press of next or home finds 0 and asks
    // nothing. It is spent even when there is no facade to ask.
    wonLevel_ = 0;
    if (services::VornUtility* facade = services::VornUtility::Instance(engine())) facade->ShowRateUsDialog(level);
}

void GamePlay::nextbtnpressed() {
    click();
    // Does nothing unless this screen has won a level, so the handler needs no check of its own
    // for how the level ended.
    askForRating();
    engine().time().setTimeScale(1.0f);
    setActive(restartLoadingPanel, true);
}

void GamePlay::homebtnpressed() {
    click();
    askForRating();
    engine().time().setTimeScale(1.0f);
    setActive(loadingPanel, true);
}

int GamePlay::randomRange(int from, int to) { return engine().random().range(from, to); }

}  // namespace mr::game
