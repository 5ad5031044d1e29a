#include "game/hud/RaceProgress.h"

#include "engine/core/Engine.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <string>

namespace mr::game {

bool findFinishZ(const GameObject& root, float& z) {
    if (root.CompareTag("Finish")) {
        z = root.transform().position().z;
        return true;
    }
    for (const GameObject* child : root.children()) {
        if (findFinishZ(*child, z)) return true;
    }
    return false;
}

void RaceProgress::describe(TypeBuilder<RaceProgress>& t) {
    t.field("levelText", &RaceProgress::levelText).field("bar", &RaceProgress::bar);
}

void RaceProgress::Update() {
    GameManager* registry = GameManager::get();
    const LevelController* level = registry ? registry->currentlevel.get() : nullptr;
    const PlayerController* pc = registry ? registry->playerController.get() : nullptr;
    if (level != level_) {
        level_ = level;
        progress_ = 0.0f;
        // The start position moves with every checkpoint; the track's start is where it was first.
        const GameObject* start = level ? level->Startposition.get() : nullptr;
        startZ_ = start ? start->transform().position().z : 0.0f;
        finishZ_ = startZ_;
        if (level) findFinishZ(level->gameObject(), finishZ_);
    }
    if (level && pc && finishZ_ > startZ_) {
        const float z = pc->transform().position().z;
        progress_ = std::clamp((z - startZ_) / (finishZ_ - startZ_), 0.0f, 1.0f);
    }
    if (Image* image = bar.get()) image->setFillAmount(progress_);
    const GamePlay* gameplay = registry ? registry->gameplay.get() : nullptr;
    const int levelNo = gameplay ? gameplay->levelNo : 1;
    if (Text* text = levelText.get(); text && levelNo != shownLevel_) {
        shownLevel_ = levelNo;
        text->setText("Level " + std::to_string(levelNo));
    }
}

}  // namespace mr::game
