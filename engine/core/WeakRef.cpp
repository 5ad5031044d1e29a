#include "engine/core/WeakRef.h"

namespace mr {

void LifeTokenSlot::make() const { token_ = std::make_shared<const char>(0); }

}  // namespace mr
