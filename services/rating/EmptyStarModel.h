#pragma once
// One star button of the rating dialog: a click rates the game with the number of stars this
// button stands for (currentIndex, 1 for the first star). Its click listener is added while the
// star is enabled and removed again when it is disabled; what the scene binds stays.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <cstdint>

namespace mr::services {

class RateUSManager;

class EmptyStarModel : public Behaviour {
public:
    static void describe(TypeBuilder<EmptyStarModel>& t);

    WeakRef<RateUSManager> manager;
    std::int32_t currentIndex = 0;

    void OnEnable() override;
    void OnDisable() override;

    void onRateClicked();

private:
    std::uint64_t listener_ = 0;  // the run-time listener on this object's button, 0 when none
};

}  // namespace mr::services
