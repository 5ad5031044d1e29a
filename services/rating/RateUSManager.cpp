/*
 * Drives the rating dialog, with the button's label doubling as its state. OnEnable sets it to
 * kNotNow, a star click changes it to kSubmit, and closeButtonPressed reports a rating only if it
 * finds kSubmit there.
 */
#include "services/rating/RateUSManager.h"

#include "engine/reflect/TypeRegistry.h"
#include "services/rating/RatingReport.h"

namespace mr::services {

void RateUSManager::describe(TypeBuilder<RateUSManager>& t) {
    t.field("filledStars", &RateUSManager::filledStars)
        .field("NotNowButtonTxt", &RateUSManager::NotNowButtonTxt)
        .field("NotNowBtn", &RateUSManager::NotNowBtn)
        .field("parentObj", &RateUSManager::parentObj)
        .field("mIndex", &RateUSManager::mIndex)
        .handler("onRateClicked", &RateUSManager::onRateClicked)
        .handler("closeButtonPressed", &RateUSManager::closeButtonPressed);
}

void RateUSManager::OnEnable() {
    for (const WeakRef<GameObject>& star : filledStars) {
        if (GameObject* s = star.get()) s->SetActive(false);
    }
    if (Button* button = NotNowBtn.get()) button->onClick.addListener([this] { closeButtonPressed(); });
    if (Text* label = NotNowButtonTxt.get()) label->setText(kNotNow);
}

void RateUSManager::OnDisable() {
    // Only the listeners added at run time go; what the scene binds to the button stays.
    if (Button* button = NotNowBtn.get()) button->onClick.RemoveAllListeners();
}

void RateUSManager::onRateClicked(std::int32_t index) {
    mIndex = index;
    for (std::size_t k = 0; k < filledStars.size(); ++k) {
        // Lights the stars below index: 3 lights positions 0, 1 and 2 and darkens the rest, so a
        // lower second choice also works.
        if (GameObject* s = filledStars[k].get()) s->SetActive(static_cast<std::int64_t>(k) < index);
    }
    if (Text* label = NotNowButtonTxt.get()) label->setText(kSubmit);
}

void RateUSManager::closeButtonPressed() {
    gameObject().SetActive(false);
    if (GameObject* outer = parentObj.get()) outer->SetActive(false);

    // Still readable after the dialog is hidden, because the label is reset in OnEnable, not in
    // OnDisable.
    const Text* label = NotNowButtonTxt.get();
    if (!label || label->text != kSubmit) return;  // declined: nothing is recorded
    // Only whether the rating reached kGoodRating is passed on, not the number of stars.
    reportRating(engine(), mIndex >= kGoodRating);
}

}  // namespace mr::services
