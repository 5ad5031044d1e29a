#include "engine/ui/Button.h"

namespace mr {

bool Button::click() {
    if (!clickable()) return false;
    onClick.invoke();
    return true;
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).field("normalColor", &Button::normalColor).event("onClick", &Button::onClick);
}

}  // namespace mr
