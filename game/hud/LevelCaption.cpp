/*
 * Puts the current level number into a caption pattern when the component is enabled; a later
 * change of level shows only at the next enabling.
 */
#include "game/hud/LevelCaption.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"

namespace mr::game {

void LevelCaption::describe(TypeBuilder<LevelCaption>& t) {
    t.field("text", &LevelCaption::text).field("format", &LevelCaption::format).field("firstLevelFormat", &LevelCaption::firstLevelFormat);
}

std::string LevelCaption::fill(std::string pattern, int level) {
    static constexpr std::string_view kMark = "{level}";
    const std::string number = std::to_string(level);
    // The search resumes after the inserted digits: with level 12, "Level {level}" matches at 6,
    // becomes "Level 12" and continues from 8.
    for (std::size_t at = pattern.find(kMark); at != std::string::npos; at = pattern.find(kMark, at + number.size())) {
        pattern.replace(at, kMark.size(), number);
    }
    return pattern;
}

void LevelCaption::OnEnable() {
    Text* target = text.get();
    if (!target) return;
    GameManager* registry = GameManager::get();
    const GamePlay* gameplay = registry ? registry->gameplay.get() : nullptr;
    // With no manager or gameplay screen the level counts as 1, so firstLevelFormat applies if
    // set.
    const int level = gameplay ? gameplay->levelNo : 1;
    const std::string& pattern = level == 1 && !firstLevelFormat.empty() ? firstLevelFormat : format;
    target->setText(fill(pattern, level));
}

}  // namespace mr::game
