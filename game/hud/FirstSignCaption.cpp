/*
 * Fills the caption once: Update waits until both the text and the level exist, writes the line,
 * then does nothing until the component is enabled again.
 */
#include "game/hud/FirstSignCaption.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/level/StartFormPicker.h"
#include "game/track/TriggerPlayer.h"

namespace mr::game {

void FirstSignCaption::describe(TypeBuilder<FirstSignCaption>& t) {
    t.field("text", &FirstSignCaption::text).field("format", &FirstSignCaption::format);
}

void FirstSignCaption::Update() {
    if (written_) return;
    Text* target = text.get();
    GameManager* registry = GameManager::get();
    const LevelController* level = registry ? registry->currentlevel.get() : nullptr;
    if (!target || !level) return;
    // Set before the zone is looked for, so a level without one is settled too and its empty line
    // is written just once.
    written_ = true;
    const TriggerPlayer* zone = StartFormPicker::firstZone(*level);
    std::string line;
    if (zone) {
        static constexpr std::string_view kMark = "{form}";
        line = format;
        // Only the first mark is replaced; a format without one is shown as it stands.
        if (const auto at = line.find(kMark); at != std::string::npos) line.replace(at, kMark.size(), displayName(zone->state));
    }
    target->setText(line);
}

}  // namespace mr::game
