/*
 * Forwards a click on its own object's button to the rating manager, with the star's number.
 */
#include "services/rating/EmptyStarModel.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "services/rating/RateUSManager.h"

namespace mr::services {

void EmptyStarModel::describe(TypeBuilder<EmptyStarModel>& t) {
    t.field("manager", &EmptyStarModel::manager)
        .field("currentIndex", &EmptyStarModel::currentIndex)
        .handler("onRateClicked", &EmptyStarModel::onRateClicked);
}

void EmptyStarModel::OnEnable() {
    Button* button = GetComponent<Button>();
    // A non-zero listener_ means one is already attached, so a click is never counted twice.
    if (!button || listener_ != 0) return;
    // The listener dies with this component: the button is on the same object.
    listener_ = button->onClick.addListener([this] { onRateClicked(); });
}

void EmptyStarModel::OnDisable() {
    if (listener_ == 0) return;
    if (Button* button = GetComponent<Button>()) button->onClick.removeListener(listener_);
    // Cleared even when the button is gone, so the next OnEnable can attach again.
    listener_ = 0;
}

void EmptyStarModel::onRateClicked() {
    if (RateUSManager* m = manager.get()) m->onRateClicked(currentIndex);
}

}  // namespace mr::services
