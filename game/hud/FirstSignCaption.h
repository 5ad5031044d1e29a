#pragma once
// A start-panel line that reads the level's first sign aloud ("First sign: Man"), so it can be
// read before the start even where that sign stands beside the racer, out of the view. It is
// written on the first frame in which the level is known, and left empty where the level has no
// zone.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

#include <string>

namespace mr::game {

class FirstSignCaption : public Behaviour {
public:
    static void describe(TypeBuilder<FirstSignCaption>& t);

    WeakRef<Text> text;
    std::string format = "First sign: {form}";

    void OnEnable() override { written_ = false; }
    void Update() override;

private:
    bool written_ = false;
};

}  // namespace mr::game
