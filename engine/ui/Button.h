#pragma once
// A clickable user-interface element. Clicks come from Input's click queue (hit-tested against the
// object's RectTransform) or from click() directly.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Event.h"

namespace mr {

class Button final : public Component {
public:
    static void describe(TypeBuilder<Button>& t);

    Event onClick;
    bool interactable = true;
    Color normalColor;

    // Raises onClick if the button is interactable, enabled and its object active in the
    // hierarchy; returns whether it did.
    bool click();
    bool clickable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace mr
