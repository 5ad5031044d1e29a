#include "menus/shop/NextLevelMark.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"

namespace mr::menus {

void NextLevelMark::describe(TypeBuilder<NextLevelMark>& t) { t.field("marks", &NextLevelMark::marks); }

void NextLevelMark::OnEnable() {
    // As the gameplay screen reads it: a missing key plays level 1.
    const int next = engine().prefs().GetInt(game::constant::unlockLevel, 1);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (GameObject* mark = marks[i].get()) mark->SetActive(static_cast<int>(i) == next);
    }
}

}  // namespace mr::menus
