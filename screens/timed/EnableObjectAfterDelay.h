#pragma once
// Shows and hides listed objects, each at its own real-time delay after the holder is enabled;
// on disabling, optionally shows one object.
#include "engine/reflect/TypeBuilderFwd.h"
#include "screens/timed/ObjectTimers.h"

namespace mr::screens {

class EnableObjectAfterDelay : public ObjectTimers {
public:
    static void describe(TypeBuilder<EnableObjectAfterDelay>& t);
};

}  // namespace mr::screens
