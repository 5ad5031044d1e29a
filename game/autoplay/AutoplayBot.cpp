#include "game/autoplay/AutoplayBot.h"

#include "engine/core/Engine.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"
#include "game/hud/FormButtons.h"
#include "game/track/ZoneSign.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mr::game {

void AutoplayBot::act() {
    GameManager* registry = GameManager::get();
    GamePlay* gameplay = registry ? registry->gameplay.get() : nullptr;
    if (!gameplay || !gameplay->isActiveAndEnabled()) {
        phase_ = Phase::NoLevel;
        screen_ = nullptr;
        return;
    }
    if (gameplay != screen_ || engine_.scenes().GetActiveScene().handle != sceneHandle_) openScreen(*gameplay);

    if (gameplay->once) {
        phase_ = shown(gameplay->levelCompletePanel) ? Phase::Won : Phase::Failed;
        if (endPressed_) return;
        if (phase_ == Phase::Won) {
            if (wonPanel_) {
                if (!panelBegun_) {
                    panelBegun_ = true;
                    wonPanel_->begin();
                }
                if (!wonPanel_->act()) return;
            }
            gameplay->nextbtnpressed();
        } else {
            gameplay->Restartbtn();
        }
        endPressed_ = true;
        return;
    }
    if (phase_ == Phase::Ready) {
        // A player presses start once the racer stands at the start line.
        LevelController* level = registry->currentlevel.get();
        if (shown(gameplay->startPanel) && level && level->player) {
            gameplay->startbtnPressed();
            phase_ = Phase::Racing;
        }
        return;
    }
    if (phase_ == Phase::Racing) race(*gameplay);
}

void AutoplayBot::openScreen(GamePlay& gameplay) {
    screen_ = &gameplay;
    sceneHandle_ = engine_.scenes().GetActiveScene().handle;
    phase_ = Phase::Ready;
    endPressed_ = false;
    panelBegun_ = false;
    zones_.clear();
    for (const ZoneSign* sign : engine_.FindObjectsOfType<ZoneSign>()) {
        zones_.push_back({sign->zoneStart(), sign->zoneEnd(), sign->form, sign->stops, sign});
    }
    std::sort(zones_.begin(), zones_.end(), [](const Zone& a, const Zone& b) { return a.from < b.from; });
    reach_.clear();
    float reach = -std::numeric_limits<float>::infinity();
    for (const Zone& zone : zones_) reach_.push_back(reach = std::max(reach, zone.to));
    started_ = 0;
}

const AutoplayBot::Zone* AutoplayBot::zoneAt(float z) {
    // Asked every frame with about the last frame's z: the count of zones that started by z moves
    // from where it stood by a zone at most.
    while (started_ < zones_.size() && !(zones_[started_].from > z)) ++started_;
    while (started_ > 0 && zones_[started_ - 1].from > z) --started_;
    // Of those, the last one that z is still inside: the zone being entered. The search back
    // stops where no earlier zone reaches z.
    for (std::size_t i = started_; i-- > 0;) {
        if (z < zones_[i].to) return &zones_[i];
        if (reach_[i] <= z) return nullptr;
    }
    return nullptr;
}

void AutoplayBot::race(GamePlay& gameplay) {
    GameManager* registry = GameManager::get();
    PlayerController* controller = registry ? registry->playerController.get() : nullptr;
    if (!controller) return;
    const float centre = controller->transform().position().z;
    // Over a gap no zone lies ahead: the racer keeps its form (a new form would start from its
    // start speed in mid-air).
    const Zone* zone = zoneAt(centre + kRadius + kLookahead);
    if (!zone || !zone->sign->isActiveAndEnabled()) return;
    const PlayerStates* current = controller->GetCurrent_Player();
    const AvailableState wanted = zone->form;
    if (current && current->Current_Player == wanted && current->isActiveAndEnabled()) return;
    const int number = formNumberOf(*controller, static_cast<int>(wanted));
    if (number < 0) return;
    // A greyed-out button would not be obeyed: wait until the zone that greys it lets go.
    if (!formAllowedNow(number)) return;
    for (const Zone& z : zones_) {
        if (z.from >= centre + kRadius || z.to <= centre - kRadius || !z.sign->isActiveAndEnabled()) continue;
        // Still inside a wall that only the current form passes: leaving it first.
        if (z.stops && current && z.form == current->Current_Player) return;
    }
    gameplay.Change_Players(number);
}

}  // namespace mr::game
