#include "engine/tween/TweenSlots.h"

#include <algorithm>

namespace mr {

void TweenSlots::grow() {
    const std::size_t oldSize = slots_.size();
    const std::size_t newSize = std::max<std::size_t>(64, oldSize * 2);
    slots_.resize(newSize);
    // Lowest index first, so a small store keeps to the front of the table.
    for (std::size_t i = newSize; i > oldSize; --i) {
        slots_[i - 1].link = freeHead_;
        freeHead_ = static_cast<std::uint32_t>(i - 1);
    }
}

}  // namespace mr
