#pragma once
// A text that names the level being played: `format` with "{level}" replaced by its number,
// written each time the text's object is shown. The first level may say something else
// (`firstLevelFormat`, when not empty), so a newcomer is told how to play.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

#include <string>

namespace mr::game {

class LevelCaption : public Behaviour {
public:
    static void describe(TypeBuilder<LevelCaption>& t);

    WeakRef<Text> text;
    std::string format = "Level {level}";
    std::string firstLevelFormat;

    void OnEnable() override;

    // `pattern` with every "{level}" replaced by `level`.
    static std::string fill(std::string pattern, int level);
};

}  // namespace mr::game
