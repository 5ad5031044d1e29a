#include "game/autoplay/AutoplayBot.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"
#include "game/track/TriggerPlayer.h"

#include <algorithm>
#include <cmath>

namespace mr::game {

namespace {

bool shown(const WeakRef<GameObject>& panel) {
    const GameObject* o = panel.get();
    return o && o->activeInHierarchy();
}

}  // namespace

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
        if (!endPressed_) {
            endPressed_ = true;
            if (phase_ == Phase::Won) {
                gameplay->nextbtnpressed();
            } else {
                gameplay->Restartbtn();
            }
        }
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
    formPresses_ = 0;
    zones_.clear();
    for (TriggerPlayer* trigger : engine_.FindObjectsOfType<TriggerPlayer>()) {
        const BoxCollider* box = trigger->GetComponent<BoxCollider>();
        if (!box) continue;
        const Transform& t = trigger->transform();
        const float centre = t.position().z + box->center.z * t.lossyScale().z;
        const float half = 0.5f * std::abs(box->size.z * t.lossyScale().z);
        zones_.push_back({centre - half, centre + half, trigger});
    }
    std::sort(zones_.begin(), zones_.end(), [](const Zone& a, const Zone& b) { return a.from < b.from; });
}

const AutoplayBot::Zone* AutoplayBot::zoneAt(float z) const {
    const Zone* found = nullptr;
    for (const Zone& zone : zones_) {
        if (zone.from > z) break;
        if (z < zone.to) found = &zone;  // the last one that started: the zone being entered
    }
    return found;
}

int AutoplayBot::formNumberFor(AvailableState kind, const Zone& zone) const {
    GameManager* registry = GameManager::get();
    PlayerController* controller = registry ? registry->playerController.get() : nullptr;
    if (!controller) return -1;
    const TriggerPlayer& trigger = *zone.trigger;
    for (std::size_t i = 0; i < controller->totalPlayer.size(); ++i) {
        const PlayerStates* form = controller->totalPlayer[i].get();
        if (!form || form->Current_Player != kind) continue;
        const int number = static_cast<int>(i);
        if (trigger.isJustDecideTowhichType && std::find(trigger.requiredPlayer.begin(), trigger.requiredPlayer.end(),
                                                         number) == trigger.requiredPlayer.end()) {
            continue;
        }
        return number;
    }
    return -1;
}

void AutoplayBot::race(GamePlay& gameplay) {
    GameManager* registry = GameManager::get();
    PlayerController* controller = registry ? registry->playerController.get() : nullptr;
    if (!controller) return;
    const float centre = controller->transform().position().z;
    // Over a gap no zone lies ahead: the racer keeps its form (a new form would start from its
    // start speed in mid-air).
    const Zone* zone = zoneAt(centre + kRadius + kLookahead);
    if (!zone || !zone->trigger->isActiveAndEnabled()) return;
    const PlayerStates* current = controller->GetCurrent_Player();
    const AvailableState wanted = zone->trigger->state;
    if (current && current->Current_Player == wanted && current->isActiveAndEnabled()) return;
    const int number = formNumberFor(wanted, *zone);
    if (number < 0) return;
    for (const Zone& z : zones_) {
        if (z.from >= centre + kRadius || z.to <= centre - kRadius || !z.trigger->isActiveAndEnabled()) continue;
        const TriggerPlayer& around = *z.trigger;
        // Still inside a wall that only the current form passes: leaving it first.
        if (around.isStop && current && around.state == current->Current_Player) return;
        // Inside a decision zone the press would be ignored.
        if (around.isJustDecideTowhichType &&
            std::find(around.requiredPlayer.begin(), around.requiredPlayer.end(), number) == around.requiredPlayer.end()) {
            return;
        }
    }
    gameplay.Change_Players(number);
    ++formPresses_;
}

}  // namespace mr::game
