/*
 * Runs the onClick listeners through guardHook if the button accepts clicks; the result says that
 * the click was accepted, nothing about the listeners' outcome.
 */
#include "engine/ui/Button.h"

#include "engine/core/HookGuard.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr {

bool Button::click() {
    if (!clickable()) return false;
    guardHook(*this, "onClick", [this] { onClick.invoke(); });
    return true;
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).field("normalColor", &Button::normalColor).event("onClick", &Button::onClick);
}

}  // namespace mr
