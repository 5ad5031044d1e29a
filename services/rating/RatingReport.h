#pragma once
// What a submitted rating sets off in the services layer: the stored "user has rated" mark, the
// analytics events, and for a good rating the store's review flow on the next frame.
namespace mr {
class Engine;
}

namespace mr::services {

// Sends "UserRatedInGame", stores the rating, then asks for the store review and sends
// "GoodRatingGiven" when `good`, else sends "BadRatingGiven". Parts whose facade is missing are
// skipped.
void reportRating(Engine& engine, bool good);

}  // namespace mr::services
