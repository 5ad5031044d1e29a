/*
 * Registers the text fields, with alignment given as named values, and setText as a handler next
 * to the directly writable text field.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/TypeRegistry.h"

namespace mr {

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment,
               {{"Left", Text::Alignment::Left}, {"Center", Text::Alignment::Center}, {"Right", Text::Alignment::Right}})
        .handler("setText", &Text::setText);
}

}  // namespace mr
