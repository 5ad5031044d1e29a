#pragma once
// One variant of the rating dialog: five stars and one button. The button reads "Not Now" until a
// star is tapped and "Submit" after; its text is the dialog's state. Submitting stores that the
// user has rated, reports the rating, and for four stars or more asks the facade for the store's
// review flow (launched on the next frame).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <vector>

namespace mr::services {

class RateUSManager : public Behaviour {
public:
    static void describe(TypeBuilder<RateUSManager>& t);

    static constexpr const char* kNotNow = "Not Now";
    static constexpr const char* kSubmit = "Submit";
    // A rating of this many stars or more is a good one.
    static constexpr std::int32_t kGoodRating = 4;

    std::vector<WeakRef<GameObject>> filledStars;  // lit star images, from the first star on
    WeakRef<Text> NotNowButtonTxt;
    WeakRef<Button> NotNowBtn;
    WeakRef<GameObject> parentObj;  // the dialog's outer object, hidden with this one

    void OnEnable() override;
    void OnDisable() override;

    // Lights exactly `index` stars and turns the button into "Submit".
    void onRateClicked(std::int32_t index);
    void closeButtonPressed();

    std::int32_t stars() const { return mIndex; }

private:
    std::int32_t mIndex = 0;  // stars chosen last; kept while the dialog is hidden
};

}  // namespace mr::services
