#include "game/AvailableState.h"

namespace mr::game {

std::string_view nameOf(AvailableState kind) {
    for (const auto& [name, value] : EnumNames<AvailableState>::values) {
        if (value == kind) return name;
    }
    return "";
}

}  // namespace mr::game
