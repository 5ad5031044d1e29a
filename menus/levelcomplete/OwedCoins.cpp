#include "menus/levelcomplete/OwedCoins.h"

#include "engine/core/Engine.h"
#include "engine/core/Saturating.h"
#include "engine/reflect/TypeRegistry.h"
#include "menus/levelcomplete/CoinDisplays.h"
#include "menus/levelcomplete/CoinPayout.h"

#include <algorithm>
#include <memory>
#include <string>

namespace mr::menus {

namespace {

constexpr const char* kTypeName = "OwedCoins";
// A refusing store is asked again this often: often enough that the coins show up soon after
// space comes back, seldom enough that a full disk costs nothing noticeable.
constexpr double kRetrySeconds = 1.0;

// The engine's holder, once there has been one.
struct KnownHolder {
    WeakRef<OwedCoins> holder;
};

KnownHolder* knownHolder(Engine& engine) { return engine.slots().find<KnownHolder>(); }

KnownHolder& keptHolder(Engine& engine) {
    if (KnownHolder* known = knownHolder(engine)) return *known;
    return engine.slots().add(std::make_unique<KnownHolder>());
}

// Neither the holder nor its object is being destroyed.
bool standing(const OwedCoins& holder) {
    const GameObject& o = holder.gameObject();
    return !o.destroyRequested() && o.GetComponent<OwedCoins>() == &holder;
}

}  // namespace

void OwedCoins::describe(TypeBuilder<OwedCoins>& t) { t.operation("owed", &OwedCoins::owed); }

OwedCoins* OwedCoins::find(Engine& engine) {
    KnownHolder* known = knownHolder(engine);
    if (!known || known->holder.names(nullptr)) return nullptr;
    if (OwedCoins* holder = known->holder.get(); holder && standing(*holder)) return holder;
    // The one kept is going or gone; another may have come beside it. Searched once, then kept.
    OwedCoins* other = engine.FindObjectOfType<OwedCoins>(true);
    known->holder.reset(other);
    return other;
}

OwedCoins& OwedCoins::of(Engine& engine) {
    if (OwedCoins* holder = find(engine)) return *holder;
    if (!engine.types().find(kTypeName)) engine.types().add<OwedCoins>(kTypeName);
    GameObject& keeper = engine.createObject(kTypeName);
    engine.DontDestroyOnLoad(keeper);
    OwedCoins& made = *keeper.AddComponent<OwedCoins>();
    keptHolder(engine).holder.reset(&made);
    return made;
}

void OwedCoins::Awake() {
    KnownHolder& known = keptHolder(engine());
    if (OwedCoins* holder = known.holder.get(); holder && standing(*holder)) return;
    known.holder.reset(this);
}

void OwedCoins::owe(std::int32_t coins) {
    owed_ = addSaturated(owed_, std::max<std::int32_t>(coins, 0));
    retryAt_ = engine().time().unscaledTime() + kRetrySeconds;
}

bool OwedCoins::settle() {
    if (owed_ == 0) return true;
    const CoinPayout paid = payCoins(engine().prefs(), owed_);
    if (!paid.stored) {
        problem_ = paid.problem;
        retryAt_ = engine().time().unscaledTime() + kRetrySeconds;
        return false;
    }
    logHeld(log(), paid, owed_);
    log().info("Coins: " + std::to_string(owed_) + " owed coins of watched videos stored; balance " + std::to_string(paid.balance));
    owed_ = 0;
    problem_.clear();
    refreshCoinDisplays(engine());
    return true;
}

void OwedCoins::Update() {
    if (owed_ > 0 && engine().time().unscaledTime() >= retryAt_) settle();
}

void OwedCoins::OnDestroy() {
    if (settle()) return;
    log().error("Coins: " + std::to_string(owed_) + " coins of watched videos could not be stored (" + problem_ + ") and are lost");
}

}  // namespace mr::menus
