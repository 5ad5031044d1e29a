#pragma once
// Drives the store's in-app review flow. When the ads SDK starts, the facade asks it to load the
// review information once; when the rating dialog receives a good rating, the facade's next frame
// asks it to launch the store's review sheet with that information. The information is used at
// most once: after one launch attempt it is gone until the next start of the app. Both steps are
// timed routines that wait frame by frame on the store review client.
#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "sdk/review/StoreReview.h"
#include "services/ports/VornReviewPort.h"

#include <memory>
#include <string>

namespace mr::services {

class VornGooglePlayReviewManager : public VornReviewPort {
public:
    static void describe(TypeBuilder<VornGooglePlayReviewManager>& t);

    // The stored instance; when none is stored (or it has been destroyed), the first one among
    // `engine`'s loaded objects, which is then stored and marked to survive scene loads.
    static VornGooglePlayReviewManager* Instance(Engine& engine);

    void Awake() override;

    void loadData() override;
    // The launch check: starts showInAppReview when the client and the information are there.
    void ShowRateUsDialog() override;
    void log(const std::string& msg);

    // The load and launch routines (started by loadData and ShowRateUsDialog).
    Routine loadAppReviewDialog();
    Routine showInAppReview();
    void startLoadAppReviewDialog();
    void startShowInAppReview();

    bool holdsReviewInfo() const { return _playReviewInfo != nullptr; }
    bool holdsReviewManager() const { return _reviewManager != nullptr; }

private:
    std::shared_ptr<sdk::ReviewInfo> _playReviewInfo;
    std::shared_ptr<sdk::ReviewManager> _reviewManager;
    static inline WeakRef<VornGooglePlayReviewManager> _Instance;
};

}  // namespace mr::services
